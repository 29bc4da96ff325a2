#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/MovieClip.h"
#include "game/replays/Replays.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"

namespace game {

// The lifetime statistics on a phone held by a random unlocked thumb; the player can
// share a screenshot of it. A second page of the phone lists the kept replays, newest
// first, a few rows at a time: each to watch, or to keep (spared by the pruning). Home
// and the back key lead to the main menu.
class StatsScreen : public Screen {
public:
    static constexpr int ROWS = 4;
    static constexpr int STATS_PAGE = 2, REPLAYS_PAGE = 3;  // frames of the phone's screen

    // {"page": "replays", "from": N} opens the list at its N-th replay (a replay
    // watched from it comes back so); anything else opens the numbers.
    explicit StatsScreen(const nlohmann::json& params = nullptr);
    std::string className() const override { return "StatsScreen"; }

    void init() override;
    void destroy() override;

    // The phone's eight fields and what they show now, in the page's order.
    static std::vector<std::pair<std::string, std::string>> fields();
    // What a row of the list says of a replay: its date (local time), the two
    // participants (name and character) and the result.
    struct RowText {
        std::string date, players, result;
    };
    static RowText rowText(const ReplayFile& replay);

    void onShare();
    void onHome();
    void showStats();
    void showReplays(int from = 0);
    bool showingReplays() const { return showingReplays_; }
    // A row of the page shown: plays its replay, or turns its keeping over.
    void watch(int row);
    void toggleKeep(int row);
    void pageUp();
    void pageDown();
    const std::vector<Replays::Entry>& replays() const { return replays_; }
    int firstShown() const { return from_; }

    eng::MovieClipPtr _asset;  // PlayerStatsMC
    SkinPtr skin;

private:
    eng::MovieClipPtr page() const;
    void fillStats();
    void fillReplays();
    // Taps on a part, handled while this screen lives.
    eng::Subscription tapped(const eng::DisplayObjectPtr& part, std::function<void(StatsScreen&)> handler);

    eng::Subscription shareTap_, homeTap_, openTap_, pageTap_;
    std::vector<eng::Subscription> pageTaps_;  // the parts of the page shown
    std::vector<Replays::Entry> replays_;
    int from_ = 0;
    bool showingReplays_ = false;
};

}  // namespace game
