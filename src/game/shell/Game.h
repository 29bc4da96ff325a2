#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Container.h"
#include "engine/MovieClip.h"
#include "game/shell/Screen.h"

namespace game {

struct TPlayer;

// The root: class-wide settings and the screen manager.
class Game : public eng::Container {
public:
    static Game* instance;
    static std::shared_ptr<TPlayer> PLAYER_L, PLAYER_R;
    static std::string LANGUAGE;
    static bool VIBRATION;
    static double DIFFICULTY;
    static std::string VERSION;
    static bool FIX_TEMP_MUSICA;

    Game();
    ~Game() override;

    // Root start-up, run once the root is on the display tree.
    void start();

    // Requests a change to a new screen; ignored while a transition runs.
    void goToScreen(const std::string& screenClass, nlohmann::json params = nullptr);
    // The swap itself, made by the transition in its middle.
    void changeScreen(const std::string& screenClass, const nlohmann::json& params);

    Screen* currentScreen() const { return _currentScreen.get(); }
    bool transitionRunning() const;
    void adjustScaleAndCenter();
    // Scales an object to fit the design canvas on the screen and centres it there.
    static void fitToScreen(eng::DisplayObject& o);
    // The device back key.
    void onBackKey();

    // The language choice of start-up.
    static void chooseLanguage();

    // The application went to the background, and came back (forwarded by the entry).
    eng::Signal<> deactivated, activated;

    const char* typeName() const override { return "Game"; }

private:
    void onFrame();
    void watchTransition();

    ScreenPtr _currentScreen;
    std::string _screenClass;
    nlohmann::json _params;
    bool _transitionFlag = false;
    bool transitionHeld_ = false;  // requested, not yet playing
    eng::MovieClipPtr _transition;
    // The art of the screen the transition leads to, as it first shows: its rasters are
    // made while the transition comes in, so that the screen's first frames need not wait.
    eng::MovieClipPtr coming_;
    // The transition as it covers the screen: made ahead the same way as it starts.
    eng::MovieClipPtr coverAhead_;
    eng::Subscription frameSub_, keySub_, resizeSub_;
};

}  // namespace game
