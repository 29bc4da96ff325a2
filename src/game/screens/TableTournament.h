#pragma once

#include <vector>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/tournament/Tournament.h"

namespace game {

// The bracket: every position's portrait with its loser mark and, for the entrants,
// its name plate; the next match, the champion on the podium, leaving and sharing.
class TableTournament : public Screen {
public:
    static constexpr int INTRO_HOLD = 131;
    static constexpr int AGAIN_HOLD = 192;

    // The tournament record (see Tournament::fromJson).
    explicit TableTournament(const nlohmann::json& params = nullptr);
    std::string className() const override { return "TableTournament"; }
    void init() override;
    void destroy() override;

    void next();
    void menu();
    void share();

    Tournament tournament;
    eng::MovieClipPtr _asset;

private:
    void showPositions();
    void showChampion();
    void setShown(const char* name, bool visible);

    std::vector<eng::Subscription> subs_;
};

}  // namespace game
