// A disk that fills while the game runs, and has room again later: writes fail with
// EFBIG past a file size limit set on the running game.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace reliability {
namespace {

// Counts overlapping matches too, since each search resumes one character after the last hit: "aa"
// is found twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(FullDisk, PlaysOnInMemoryAndSavesOnceThereIsRoomAgain) {
    char tmpl[] = "/tmp/wrendle-full-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path work = tmpl, data = work / "data", err = work / "err";
    Outcome first = runGame(data, "wait 4500\nstore-set rings 4321\nstore-set Wins 7\n");
    ASSERT_EQ(first.status, 0) << first.err;

    nlohmann::json during, sharesDuring, after, sharesAfter;
    {
        GameProcess game(data, err, {}, Limits{});
        // For commands that answer with one line. The others go through send, as an unread answer
        // would be taken for that of the next ask. A malformed line parses to a discarded value
        // instead of throwing.
        auto ask = [&](const std::string& command) {
            game.send(command);
            std::string line;
            EXPECT_TRUE(game.readLine(line, 60000)) << command;
            return nlohmann::json::parse(line, nullptr, false);
        };
        game.send("wait 4500");
        ASSERT_EQ(ask("dump screen")["screen"], "Menu");

        // The limit is set on the live process, after 4321 and 7 were stored by the earlier run,
        // so only the saves from here on fail.
        ASSERT_TRUE(game.limitFileSize(1));
        game.send("store-set rings 5000");
        game.send("store-set Wins 8");
        game.send("open Versus {\"pvscpu\": true}");
        game.send("wait 1500");
        game.send("share-screen Full|disk");
        sharesDuring = ask("dump shares");
        game.send("store-set rings 5100");
        during = ask("dump store");

        ASSERT_TRUE(game.limitFileSize(RLIM_INFINITY));
        // One new value is set once there is room. rings and Wins are not set again, yet must
        // reach the disk as 5100 and 8.
        game.send("store-set Losses 3");
        game.send("open Menu");
        game.send("wait 1500");
        game.send("share-screen Room|again");
        sharesAfter = ask("dump shares");
        after = ask("dump store");
        game.closeInput();
        EXPECT_EQ(game.wait(), 0);
    }
    const std::string said = readAll(err);

    EXPECT_EQ(during["rings"]["value"], 5100) << "played on with its values in memory";
    EXPECT_EQ(during["Wins"]["value"], 8);
    ASSERT_EQ(sharesDuring.size(), 1u);
    EXPECT_FALSE(sharesDuring[0]["saved"].get<bool>());
    // Two shares were made by now, but the dump must hold only the one since the previous dump.
    ASSERT_EQ(sharesAfter.size(), 1u);
    EXPECT_TRUE(sharesAfter[0]["saved"].get<bool>());
    EXPECT_EQ(after["Losses"]["value"], 3);

    // Three values were set under the limit, yet the failure is said once, and so is the recovery.
    EXPECT_EQ(count(said, "cannot save progress"), 1u) << said;
    EXPECT_EQ(count(said, "saved to"), 1u) << said;
    EXPECT_LE(count(said, "analytics:"), 1u) << said;

    // On the disk: what was acknowledged before, and every value since.
    Outcome reopened = runGame(data, "dump store\n");
    auto stored = nlohmann::json::parse(reopened.out, nullptr, false);
    EXPECT_EQ(stored["rings"]["value"], 5100) << reopened.out;
    EXPECT_EQ(stored["Wins"]["value"], 8);
    EXPECT_EQ(stored["Losses"]["value"], 3);

    // The log holds whole lines only, the ones since the disk had room among them.
    std::istringstream log(readAll(data / "analytics.jsonl"));
    std::string line;
    size_t lines = 0;
    while (std::getline(log, line)) {
        // A line cut short by the limit would not parse to an object.
        EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
        ++lines;
    }
    // An empty log would pass the loop unchecked.
    EXPECT_GT(lines, 0u);
    // A failed ASSERT returns earlier and leaves the folder behind.
    fs::remove_all(work);
}

}  // namespace
}  // namespace reliability
