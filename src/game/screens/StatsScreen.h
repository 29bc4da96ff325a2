#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"

namespace game {

// The lifetime statistics on a phone held by a random unlocked thumb; the player can
// share a screenshot of it. Home and the back key lead to the main menu.
class StatsScreen : public Screen {
public:
    explicit StatsScreen(const nlohmann::json& params = nullptr);
    std::string className() const override { return "StatsScreen"; }

    void init() override;
    void destroy() override;

    // The phone's eight fields and what they show now, in the page's order.
    static std::vector<std::pair<std::string, std::string>> fields();

    void onShare();
    void onHome();

    eng::MovieClipPtr _asset;  // PlayerStatsMC
    SkinPtr skin;

private:
    eng::Subscription shareTap_, homeTap_;
};

}  // namespace game
