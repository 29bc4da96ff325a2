/*
 * Keeps achievements and scores in SQLite and answers sign-in requests from a timer. Each method
 * that reads or writes the tables first calls ensureOpen(), which opens the database and checks
 * both tables at the first use, then prepares a statement and steps it. A statement that cannot be
 * prepared makes the call do nothing or return an empty list. Scores are accepted only while
 * signed in; achievements are stored either way.
 */
#include "LocalGamesService.h"

#include "DataFile.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace eng {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Returns null when there is no database or the SQL does not compile, for instance over a missing
// column; callers test for it.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Statement(s);
}

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so t may go away before the statement runs.
// Parameters count from 1.
void bindText(sqlite3_stmt* s, int i, const std::string& t) {
    sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// The text is fetched before its byte count, as the fetch may convert the value; NULL gives an
// empty string.
std::string columnText(sqlite3_stmt* s, int col) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

}  // namespace

LocalGamesService::LocalGamesService(Options options, Views views)
    : options_(std::move(options)), views_(std::move(views)) {}

// Statements do not outlive the method that prepared them, so none is left to keep the database
// from closing.
LocalGamesService::~LocalGamesService() { sqlite3_close(db_); }

void LocalGamesService::signIn() {
    // One answer serves every request made while it is on its way.
    if (signInTimer_ && signInTimer_->running()) return;
    signInTimer_ = Timer::create(options_.signInDelayMs, 1, [this] {
        // Set before the signal, so that a listener asking signedIn() gets the new answer.
        signedIn_ = options_.signInSucceeds;
        outcomes.emit(signedIn_ ? Outcome::SignedIn : Outcome::SignInFailed);
    });
    signInTimer_->start();
}

bool LocalGamesService::ensureOpen() {
    if (opened_) return db_ != nullptr;
    // Set before trying: the opening is attempted once, and a failure is not retried.
    opened_ = true;
    std::string path = options_.databasePath ? options_.databasePath() : std::string();
    if (path.empty() || sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
                            SQLITE_OK) {
        std::fprintf(stderr, "games service: cannot open %s (%s); keeping this run's records in memory only\n",
                     path.c_str(), db_ ? sqlite3_errmsg(db_) : "no database");
        // SQLite can hand back a handle even when opening fails, and it must be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    ensureTable("gs_achievements", "CREATE TABLE IF NOT EXISTS gs_achievements (id TEXT PRIMARY KEY NOT NULL, "
                                   "unlocked_at INTEGER NOT NULL)",
                "SELECT id, unlocked_at FROM gs_achievements LIMIT 1");
    ensureTable("gs_scores", "CREATE TABLE IF NOT EXISTS gs_scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
                             "submitted_at INTEGER NOT NULL)",
                "SELECT board, score, submitted_at FROM gs_scores LIMIT 1");
    return true;
}

// CREATE TABLE IF NOT EXISTS also succeeds over an existing table with other columns, so the probe
// is compiled, not run, to see that the expected ones are there.
void LocalGamesService::ensureTable(const char* name, const char* create, const char* probe) {
    if (exec(db_, create) && prepare(db_, probe)) return;
    // Copied now, since the next calls on the database replace the message.
    std::string why = sqlite3_errmsg(db_);
    std::string kept = std::string(name) + "_damaged_" + DataFile::timestamp('_');
    if (exec(db_, "ALTER TABLE " + std::string(name) + " RENAME TO " + kept) && exec(db_, create) &&
        prepare(db_, probe))
        std::fprintf(stderr, "games service: table %s cannot be read (%s); kept as %s, starting it afresh\n", name,
                     why.c_str(), kept.c_str());
    else
        std::fprintf(stderr, "games service: table %s cannot be read (%s) and cannot be moved aside\n", name,
                     why.c_str());
}

void LocalGamesService::unlockAchievement(const std::string& id) {
    if (id.empty() || !ensureOpen()) return;
    // A repeated unlock hits the primary key and is ignored, so the first unlock time stays.
    auto st = prepare(db_, "INSERT OR IGNORE INTO gs_achievements (id, unlocked_at) VALUES (?1, ?2)");
    if (!st) return;
    bindText(st.get(), 1, id);
    sqlite3_bind_int64(st.get(), 2, static_cast<sqlite3_int64>(std::time(nullptr)));
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        std::fprintf(stderr, "games service: cannot unlock %s: %s\n", id.c_str(), sqlite3_errmsg(db_));
}

// Stores the score first, then deletes the board's rows beyond the best keepScores, which may
// include the new one. With keepScores 3 and 50, 40, 30 stored on a highest-first board,
// submitting 40 drops the 30, while submitting 20 drops the 20. On a tie the earlier row ranks
// first.
void LocalGamesService::submitScore(const std::string& board, long long score) {
    if (!signedIn_ || board.empty() || !ensureOpen()) return;
    auto st = prepare(db_, "INSERT INTO gs_scores (board, score, submitted_at) VALUES (?1, ?2, ?3)");
    if (!st) return;
    bindText(st.get(), 1, board);
    sqlite3_bind_int64(st.get(), 2, score);
    sqlite3_bind_int64(st.get(), 3, static_cast<sqlite3_int64>(std::time(nullptr)));
    if (sqlite3_step(st.get()) != SQLITE_DONE) {
        std::fprintf(stderr, "games service: cannot submit to %s: %s\n", board.c_str(), sqlite3_errmsg(db_));
        return;
    }
    // Only the best scores of a board are kept.
    auto prune = prepare(db_, lowerIsBetter(board)
                                  ? "DELETE FROM gs_scores WHERE board = ?1 AND rowid NOT IN (SELECT rowid FROM "
                                    "gs_scores WHERE board = ?1 ORDER BY score ASC, rowid ASC LIMIT ?2)"
                                  : "DELETE FROM gs_scores WHERE board = ?1 AND rowid NOT IN (SELECT rowid FROM "
                                    "gs_scores WHERE board = ?1 ORDER BY score DESC, rowid ASC LIMIT ?2)");
    // The score is already stored; the surplus row goes at the board's next successful prune.
    if (!prune) return;
    bindText(prune.get(), 1, board);
    sqlite3_bind_int(prune.get(), 2, options_.keepScores);
    sqlite3_step(prune.get());
}

// A view opens on the next frame, as a remote one would: what the same frame stored
// (the first sign-in's unlock, for one) is in it.
void LocalGamesService::showLeaderboard(const std::string& board) {
    // The callback may run after this object is gone; alive_ has then expired, and the test for it
    // comes before views_ is touched.
    std::weak_ptr<int> alive = alive_;
    Timer::after(0, [this, alive, board] {
        if (alive.lock() && views_.leaderboard) views_.leaderboard(*this, board);
    });
}

void LocalGamesService::showAchievements() {
    std::weak_ptr<int> alive = alive_;
    Timer::after(0, [this, alive] {
        if (alive.lock() && views_.achievements) views_.achievements(*this);
    });
}

std::vector<LocalGamesService::Achievement> LocalGamesService::unlocked() {
    std::vector<Achievement> out;
    if (!ensureOpen()) return out;
    // rowid orders unlocks made within the same second.
    auto st = prepare(db_, "SELECT id, unlocked_at FROM gs_achievements ORDER BY unlocked_at, rowid");
    while (st && sqlite3_step(st.get()) == SQLITE_ROW)
        out.push_back({columnText(st.get(), 0), sqlite3_column_int64(st.get(), 1)});
    return out;
}

std::vector<long long> LocalGamesService::scores(const std::string& board) {
    std::vector<long long> out;
    if (!ensureOpen()) return out;
    // The same order as the pruning in submitScore(), so the first entry is the best.
    auto st = prepare(db_, lowerIsBetter(board)
                               ? "SELECT score FROM gs_scores WHERE board = ?1 ORDER BY score ASC, rowid ASC"
                               : "SELECT score FROM gs_scores WHERE board = ?1 ORDER BY score DESC, rowid ASC");
    if (!st) return out;
    bindText(st.get(), 1, board);
    while (sqlite3_step(st.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st.get(), 0));
    return out;
}

std::vector<std::string> LocalGamesService::boards() {
    std::vector<std::string> out;
    if (!ensureOpen()) return out;
    auto st = prepare(db_, "SELECT DISTINCT board FROM gs_scores ORDER BY board");
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) out.push_back(columnText(st.get(), 0));
    return out;
}

}  // namespace eng
