#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"

namespace game {

class InputManager;

// What the two mini-game screens share: their art with a hand `mano` holding a thumb
// `dedoIzq` dressed as a random character of the classic group, both screen halves (and
// the A, L and space keys) feeding the same press and release, the home, restart and
// high-scores buttons, and the hand's swing and breathing.
class MiniGame : public Screen {
public:
    void init() override;
    void update() override;
    void destroy() override;

    virtual void hitBegin() = 0;
    virtual void hitEnd() = 0;
    virtual void showLeaderboard() = 0;

    eng::MovieClipPtr _asset;
    std::shared_ptr<InputManager> _input;
    SkinPtr skin;
    double swing = 90;  // drives the hand's rotation
    double breath = 1;  // the breathing value: scales the backdrop and the hand
    int frameCount = 0;

    eng::ContainerPtr hand() const;
    eng::MovieClipPtr thumb() const;

protected:
    MiniGame(const char* artClass, nlohmann::json params);
    // After the frame's swing and breathing; before the finger is put back.
    virtual void step() = 0;
    // Presses and releases do nothing from now on.
    void releaseInput();
    // Puts the thumb's finger back on the character's hand frame (a body change may
    // rebuild it).
    void fingerBack();
    // Lets touches through the parts that lie over the touch halves.
    void passTouches(const std::vector<std::string>& parts);
    static void passTouches(eng::DisplayObject& part);

private:
    std::vector<eng::Subscription> buttonTaps_;
};

}  // namespace game
