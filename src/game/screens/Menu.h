#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/MovieClip.h"
#include "game/shell/Screen.h"

namespace game {

class Regalo;

// The main menu: the carousel of modes, the two thumbs, the ring balance, the
// settings, achievements, leaderboard and statistics buttons, the promotion button,
// the daily gift and the new-characters promotion. The back key does nothing here.
class Menu : public Screen {
public:
    static bool AD_WATCHED;
    static bool WELLCOME_SOUND;
    // The promotion button's link frames, drawn from once the run's video is used.
    static constexpr const char* LINK_FRAMES[] = {"facebook", "twitter", "tessal", "rateus"};

    explicit Menu(const nlohmann::json& params = nullptr);
    ~Menu() override;
    std::string className() const override { return "Menu"; }
    void init() override;
    void update() override;
    void destroy() override;
    void onBackButton() override {}

    // Rebuilds the option list in the current language and shows its first entry.
    void updateLanguague() override;
    void checkLockedButton(const std::string& entry, const std::string& lockedEntry, int needed);

    void moveCarousel(bool right);
    void onMainButton();
    void solvePromoButton();
    void onPromoButton();
    void onLogoTap();
    // The string key of the entry the carousel points at.
    const std::string& currentKey() const { return _keys[_current]; }

    std::vector<std::string> _opciones;
    std::vector<std::string> _keys;  // the string key of each entry, in the same order
    int _current = 0;
    bool _listenersAdded = false;
    int _logoClickCount = 0;
    std::shared_ptr<Regalo> _regalo;
    eng::MovieClipPtr _asset;

private:
    void addOptions();
    void checkConditions();
    void showEntry();
    void connectButtons();
    void open(const std::string& screenClass, nlohmann::json params = nullptr);
    // After a link: waits for the game to leave and come back, then pays `rings`.
    void awaitReturn(int rings);

    std::string returnLeft_ = "Idle", returnRight_ = "Idle";
    std::vector<eng::Subscription> buttons_;
    eng::Subscription leftSub_, backSub_;
};

}  // namespace game
