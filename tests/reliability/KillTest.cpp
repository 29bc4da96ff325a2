// The game killed with SIGKILL at random moments while it saves progress: the daily
// gift, a match's ring payout and statistics, the doubled prize, a purchase. A write is
// acknowledged once a `dump store` taken after it has reached standard output: the
// store's call had returned by then. After each kill no acknowledged value is lost,
// the file passes SQLite's integrity check, and the game starts again to a screen.
//
// WRENDLE_KILLS sets the number of kills (50 by default), WRENDLE_KILL_SEED the seed
// of their moments.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include "GameProcess.h"

namespace reliability {
namespace {

using nlohmann::json;

// One new player's first minutes, each step followed by a dump of the store.
const char* const STEPS[] = {
    "wait 4500",
    // The new-characters promotion: a character more.
    "tap thumb1\nframes 2\ntap thumb1\nframes 3\nwait 4000",
    // The daily gift.
    "tap giftHolder\nwait 3000\ntap card\nwait 2000",
    // A match won against the computer: its payout and statistics.
    "tap mainRight\ntap mainButton\nwait 1500\ntap confirmLeft\nwait 2200",
    // The presses of the new player's path scenario, which win both rounds.
    ("frames 169\nkey-down 65\nframes 17\nkey-up 65\nframes 4\nkey-down 65\nframes 1\n"
     "key-up 65\nframes 14\nkey-down 65\nframes 2\nkey-up 65\nframes 24\nkey-down 65\nframes 4\n"
     "key-up 65\nframes 8\nkey-down 65\nframes 1\nkey-up 65\nframes 29\nkey-down 65\nframes 5\n"
     "key-up 65\nframes 5\nkey-down 65\nframes 1\nkey-up 65\nframes 7\nkey-down 65\nframes 1\n"
     "key-up 65\nframes 32\nkey-down 65\nframes 4\nkey-up 65"),
    ("frames 401\nkey-down 65\nframes 17\nkey-up 65\nframes 7\nkey-down 65\nframes 1\n"
     "key-up 65\nframes 3\nkey-down 65\nframes 1\nkey-up 65\nframes 21\nkey-down 65\nframes 4\n"
     "key-up 65\nframes 7\nkey-down 65\nframes 1\nkey-up 65\nframes 12"),
    ("key-down 65\nframes 2\nkey-up 65\nframes 8\nkey-down 65\nframes 1\nkey-up 65\nframes 15\n"
     "key-down 65\nframes 3\nkey-up 65\nframes 82\nkey-down 65\nframes 6\nwait 4000"),
    "wait 4000",
    // The prize doubled by a rewarded video.
    "tap rewardedVideo\nwait 500\nad-finish\nwait 2000",
    "tap menu\nwait 2000",
    // A purchase in the gallery.
    ("store-set rings 5000\nopen Gallery\nwait 1500\ntouch-begin 1 900 360\ntouch-move 1 600 360\n"
     "touch-move 1 300 360\ntouch-end 1 300 360\nwait 2000"),
    "tap unlockBT\nwait 500",
};

struct Session {
    std::vector<json> dumps;  // every complete `dump store` line, in order
    double seconds = 0;
};

// Plays STEPS on DATA; kills the game AFTER seconds in (never, when negative).
Session play(const fs::path& data, const fs::path& err, double after) {
    Session s;
    auto start = std::chrono::steady_clock::now();
    GameProcess game(data, err, {"--seed", "7"}, Limits{});
    for (auto* step : STEPS) {
        game.send(step);
        game.send("dump store");
    }
    game.closeInput();
    std::string line;
    auto deadline = start + std::chrono::duration<double>(after);
    for (;;) {
        int wait = -1;
        if (after >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            wait = static_cast<int>(left.count());
        }
        if (!game.readLine(line, wait)) break;
        s.dumps.push_back(json::parse(line));
    }
    if (after >= 0) {
        game.kill();
        // Lines the game wrote whole before it died were acknowledged too.
        const std::string rest = game.rest();
        for (size_t from = 0, nl; (nl = rest.find('\n', from)) != std::string::npos; from = nl + 1)
            s.dumps.push_back(json::parse(rest.substr(from, nl - from)));
    }
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game.wait();
    return s;
}

// The store's file as SQLite finds it: "ok", or what is wrong with it.
std::string integrity(const fs::path& db) {
    sqlite3* raw = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        verdict = sqlite3_errmsg(raw);
    } else {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) verdict += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return verdict;
}

int kills() {
    const char* n = std::getenv("WRENDLE_KILLS");
    return n ? std::atoi(n) : 50;
}

TEST(Kill, NoAcknowledgedWriteIsLost) {
    char tmpl[] = "/tmp/wrendle-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path work = tmpl, data = work / "data", err = work / "err";

    const Session reference = play(data, err, -1);
    ASSERT_EQ(reference.dumps.size(), std::size(STEPS)) << readAll(err);
    ASSERT_EQ(reference.dumps.back()["claimed"]["value"], true);
    ASSERT_GT(reference.dumps.back()["wins"]["value"].get<int>(), 0);
    ASSERT_NE(reference.dumps.back()["skins"], reference.dumps[std::size(STEPS) - 3]["skins"]) << "nothing bought";

    const char* seedText = std::getenv("WRENDLE_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : 20;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> moment(0.0, reference.seconds);
    int acknowledged = 0, lost = 0, damaged = 0, failedRestarts = 0;
    const int n = kills();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i) + " of seed " + std::to_string(seed));
        fs::remove_all(data);
        const Session killed = play(data, err, moment(random));
        const size_t got = killed.dumps.size();
        ASSERT_LE(got, reference.dumps.size());
        for (size_t d = 0; d < got; ++d) ASSERT_EQ(killed.dumps[d], reference.dumps[d]) << "the game is not repeatable";

        const fs::path db = data / "wrendle.db";
        if (!fs::exists(db)) {
            EXPECT_EQ(got, 0u) << "acknowledged writes, but no store";
            continue;
        }
        const std::string verdict = integrity(db);
        if (verdict != "ok") ++damaged;
        EXPECT_EQ(verdict, "ok");

        // Every key of the last acknowledged dump holds that value, or one it takes
        // later in the same play: never an older one.
        Outcome restart = runGame(data, "dump store\nwait 4500\ndump screen\n");
        std::istringstream out(restart.out);
        std::string storeLine, screenLine;
        std::getline(out, storeLine);
        std::getline(out, screenLine);
        const json stored = json::parse(storeLine, nullptr, false), screen = json::parse(screenLine, nullptr, false);
        const bool restarted = restart.status == 0 && screen.is_object() && screen["screen"] == "Menu";
        if (!restarted) ++failedRestarts;
        EXPECT_TRUE(restarted) << restart.out << restart.err;
        if (got == 0) continue;
        const json& last = killed.dumps.back();
        for (auto& [key, value] : last.items()) {
            ++acknowledged;
            bool kept = false;
            for (size_t d = got - 1; d < reference.dumps.size() && !kept; ++d)
                kept = reference.dumps[d].contains(key) ? stored.contains(key) && stored[key] == reference.dumps[d][key]
                                                        : !stored.contains(key);
            if (!kept) ++lost;
            EXPECT_TRUE(kept) << key << " was " << value << ", is " << (stored.contains(key) ? stored[key] : json());
        }
    }
    std::printf("%d kills: %d acknowledged values checked, %d lost, %d damaged files, %d failed restarts\n", n,
                acknowledged, lost, damaged, failedRestarts);
    fs::remove_all(work);
}

}  // namespace
}  // namespace reliability
