#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GamesService.h"
#include "Timer.h"

struct sqlite3;

namespace eng {

// A games service kept on the device, in two tables of a local SQLite database:
// gs_achievements (the unlocked ids) and gs_scores (the best scores of each board).
// Sign-in answers after a short delay, as a remote service would. A table that cannot
// be read is renamed aside and started afresh; a database that cannot be opened keeps
// this run's records in memory. Both are said on standard error.
class LocalGamesService : public GamesService {
public:
    struct Options {
        std::function<std::string()> databasePath;  // asked at the first use of the tables
        bool signInSucceeds = true;
        double signInDelayMs = 800;
        std::set<std::string> lowerIsBetter;  // boards of times: the lowest score ranks first
        int keepScores = 10;                  // per board
    };
    // The built-in views; each reads what it lists from the service it is given.
    struct Views {
        std::function<void(LocalGamesService&)> achievements;
        std::function<void(LocalGamesService&, const std::string& board)> leaderboard;
    };
    struct Achievement {
        std::string id;
        std::int64_t unlockedAt = 0;  // seconds since 1970
    };

    LocalGamesService(Options options, Views views);
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    bool signedIn() const override { return signedIn_; }
    void signIn() override;
    void unlockAchievement(const std::string& id) override;
    void submitScore(const std::string& board, long long score) override;
    void showLeaderboard(const std::string& board) override;
    void showAchievements() override;

    // Oldest unlock first.
    std::vector<Achievement> unlocked();
    // Best first.
    std::vector<long long> scores(const std::string& board);
    std::vector<std::string> boards();
    bool lowerIsBetter(const std::string& board) const { return options_.lowerIsBetter.count(board) > 0; }

private:
    bool ensureOpen();
    void ensureTable(const char* name, const char* create, const char* probe);

    Options options_;
    Views views_;
    bool signedIn_ = false;
    TimerPtr signInTimer_;
    sqlite3* db_ = nullptr;
    bool opened_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // views pending on the next frame check it
};

}  // namespace eng
