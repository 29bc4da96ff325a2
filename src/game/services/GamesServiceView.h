#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/LocalGamesService.h"
#include "engine/MovieClip.h"
#include "game/services/ServiceOverlay.h"

namespace game {

// The games service's built-in views: the achievements list and a leaderboard, as a
// panel listing what the service has stored. A tap or the back key closes it.
class GamesServiceView : public ServiceOverlay {
public:
    static constexpr int ROWS = 10;  // a board's kept scores, each on a row of the panel

    struct Row {
        std::string rank, name, value;
        bool unlocked = false;  // achievements: the row's mark
    };

    // Every achievement of the game's roles, unlocked first, then any other stored id.
    static std::vector<Row> achievementRows(eng::LocalGamesService& service);
    // The board's stored scores, best first; times (boards where lower is better) in seconds.
    static std::vector<Row> leaderboardRows(eng::LocalGamesService& service, const std::string& board);
    // The title of a board: its role's name, or the id itself.
    static std::string boardTitle(const std::string& board);

    static std::shared_ptr<GamesServiceView> showAchievements(eng::LocalGamesService& service);
    static std::shared_ptr<GamesServiceView> showLeaderboard(eng::LocalGamesService& service, const std::string& board);

    // "achievements" or "leaderboard:ID".
    const std::string& what() const { return what_; }
    const std::vector<Row>& rows() const { return rows_; }

    const char* typeName() const override { return "GamesServiceView"; }

private:
    static std::shared_ptr<GamesServiceView> show(const std::string& what, const std::string& kind,
                                                  const std::string& title, std::vector<Row> rows);
    void build(const std::string& kind, const std::string& title);

    std::string what_;
    std::vector<Row> rows_;
    eng::MovieClipPtr art_;
    eng::Subscription tap_;
};

}  // namespace game
