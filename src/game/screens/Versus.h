#pragma once

#include <array>
#include <vector>

#include "engine/MovieClip.h"
#include "engine/Timer.h"
#include "game/screens/Side.h"
#include "game/shell/Screen.h"

namespace game {

// Sets up a local match: each side picks a character, or is played by the computer,
// and once both are confirmed the match opens 1.5 s later. Parameter object:
// {"pvscpu": true} starts the right side as the computer.
class Versus : public Screen {
public:
    static constexpr double ROULETTE_MS = 60;
    static constexpr double ROULETTE_SLOWDOWN = 1.6;
    static constexpr double START_DELAY_MS = 1500;

    explicit Versus(const nlohmann::json& params = nullptr);
    std::string className() const override { return "Versus"; }
    void init() override;
    void update() override;
    void destroy() override;

    // Steps a side's group filter to the next group with a visible character.
    void stepGroup(Side& side);
    // The unlocked members in order, then the first locked one.
    static std::vector<SkinPtr> calculateVisibles(const std::vector<SkinPtr>& list);
    void updateSkin(Side& side);
    void updateButtons();
    void onArrow(Side& side, bool forward);
    void onToggle(Side& side);
    void onConfirm(Side& side);
    void onDoubleConfirm();
    void onHome();
    void onRoulette();

    // A stopped thumb plays again from "Idle" with its face on `returnFrame`, and its
    // finger and arm are held on the character's hand frame. Shared with the menu.
    static void keepThumbAlive(const eng::MovieClipPtr& thumb, const eng::MovieClipPtr& arm, const Skin& skin,
                               const std::string& returnFrame);
    // A tapped thumb dodges with a hurt face; it then looks ahead when it settles.
    static void hitThumb(const eng::MovieClipPtr& thumb, std::string& returnFrame, const std::string& sound);

    bool _pvscpu = false;
    std::array<Side, 2> sides;
    eng::TimerPtr timer2, _timerDelay;
    bool _removed = false;
    eng::MovieClipPtr _asset;

private:
    void connectButtons();
    void closeSelection();
    void onStartDelay();
    void rebuildSets();

    eng::DisplayObjectPtr confirmDouble_, homeBT_, radialGlow_;
    eng::ContainerPtr ringsCounter_;
    std::vector<eng::Subscription> buttons_;
};

}  // namespace game
