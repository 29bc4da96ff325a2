#pragma once

#include <vector>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/tournament/Tournament.h"

namespace game {

// The next pairing of the bracket; the match starts once both ready buttons were
// tapped, also for computer players.
class NextMatch : public Screen {
public:
    // The tournament record (see Tournament::fromJson).
    explicit NextMatch(const nlohmann::json& params = nullptr);
    std::string className() const override { return "NextMatch"; }
    void init() override;
    void update() override;
    void destroy() override;

    // leftSide true: the left side's ready button.
    void ready(bool leftSide);
    void share();
    void home();
    // "SHARE_NEXT_FIGHT" with both names in.
    std::string shareText() const;

    Tournament tournament;
    TPlayerPtr left, right;
    bool readyLeft = false, readyRight = false;
    eng::MovieClipPtr _asset;

private:
    void setShown(const char* name, bool visible);

    std::vector<eng::Subscription> subs_;
};

}  // namespace game
