/*
 * Sends hits to the local analytics tracker and reads the log files back as JSON to check what
 * reached the disk. The tests build their options from the fixture, so the log lives inside a
 * temporary folder. Lines are written behind the caller's back, so a test must flush the tracker
 * or let it be destroyed before it reads. File 0 is the newest log and higher numbers are older
 * ones. The last test goes through the game's analytics singleton, with the same kind of tracker
 * plugged in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/LocalAnalyticsTracker.h"
#include "game/services/Analytics.h"

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::LocalAnalyticsTracker;
using nlohmann::json;

// A line that is not valid JSON makes json::parse throw, which fails the calling test, so a torn
// line cannot pass unseen. A file that does not exist gives an empty vector.
std::vector<json> readLines(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// The kind is left at its default, which has to be the event kind: the tests look for these hits
// under the "event" key.
eng::AnalyticsHit event(const std::string& label, double value = 1) {
    eng::AnalyticsHit h;
    h.category = "Match";
    h.action = "P vs Ai";
    h.label = label;
    h.value = value;
    return h;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // The default limit of 1 << 20 is 1048576 bytes, far more than a few hits need, so rotation
    // happens just in the tests that pass a small limit. The "data" folder is not created here:
    // the tracker has to make it.
    LocalAnalyticsTracker::Options options(std::uintmax_t maxBytes = 1 << 20, int keep = 4) {
        LocalAnalyticsTracker::Options o;
        o.dir = dir_.path() + "/data";
        o.trackingId = "track-1";
        o.maxBytes = maxBytes;
        o.keepFiles = keep;
        return o;
    }
    testsupport::TempDir dir_{"analytics"};
};

TEST_F(AnalyticsTest, EachHitIsOneLineWithItsTimeFieldsAndTrackingId) {
    LocalAnalyticsTracker tracker(options());
    eng::AnalyticsHit view;
    view.kind = eng::AnalyticsHit::Kind::ScreenView;
    view.screen = "screens::Menu";
    tracker.send(view);
    tracker.send(event("", 1));
    tracker.send(event("Ana", 2.5));
    tracker.flush();

    auto lines = readLines(tracker.file(0));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["screenView"], "screens::Menu");
    EXPECT_FALSE(lines[0].contains("event"));
    EXPECT_EQ(lines[1]["event"], json({{"category", "Match"}, {"action", "P vs Ai"}, {"label", ""}, {"value", 1}}));
    // The comparison above treats 1 and 1.0 as equal, so the type needs a check of its own: a
    // whole value sent as a double must be written as an integer.
    EXPECT_TRUE(lines[1]["event"]["value"].is_number_integer());
    EXPECT_EQ(lines[2]["event"]["value"], 2.5);
    for (auto& l : lines) {
        EXPECT_EQ(l["trackingId"], "track-1");
        std::string t = l["time"];
        // The date takes 10 characters, the T 1, the time 8, the milliseconds with their dot 4 and
        // the Z 1, which makes 24.
        EXPECT_EQ(t.size(), 24u) << t;  // 2026-12-24T00:31:02.123Z
        EXPECT_EQ(t.back(), 'Z') << t;
    }
}

TEST_F(AnalyticsTest, ARotatedLogLosesNoLine) {
    const std::uintmax_t limit = 1500;
    const int n = 120;
    {
        // Up to 20 older files are kept, enough for 120 short lines at 1500 bytes a file, so
        // rotation drops nothing here.
        LocalAnalyticsTracker tracker(options(limit, 20));
        for (int i = 0; i < n; ++i) tracker.send(event(std::to_string(i)));
        // Sent on, unflushed: the writer finishes them before it stops.
    }
    // Sends nothing: it is there to give the file names once the writing tracker is gone.
    LocalAnalyticsTracker reader(options(limit, 20));
    std::vector<int> labels;
    int files = 0;
    // Going from the oldest file to the newest puts the labels in the order they were sent, so a
    // lost, doubled or swapped line makes the final comparison fail.
    for (int f = 20; f >= 0; --f) {
        if (!fs::exists(reader.file(f))) continue;
        ++files;
        EXPECT_LE(fs::file_size(reader.file(f)), limit) << reader.file(f);
        for (auto& l : readLines(reader.file(f))) labels.push_back(std::stoi(l["event"]["label"].get<std::string>()));
    }
    // Without this the test could pass on a log that never rotated.
    EXPECT_GT(files, 2);
    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(labels, expected);
}

TEST_F(AnalyticsTest, RotationKeepsTheNewestFilesOnly) {
    // Keeping 2 means the current file plus files 1 and 2, so a file 3 must not appear however
    // often 400 bytes are filled.
    LocalAnalyticsTracker tracker(options(400, 2));
    for (int i = 0; i < 60; ++i) tracker.send(event(std::to_string(i)));
    tracker.flush();
    EXPECT_TRUE(fs::exists(tracker.file(2)));
    EXPECT_FALSE(fs::exists(tracker.file(3)));
    auto newest = readLines(tracker.file(0));
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back()["event"]["label"], "59");
}

TEST_F(AnalyticsTest, ADamagedLogIsKeptAsideAndAFreshOneStarted) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The three kinds of damage are a last line cut in the middle, a line that does not parse, and
    // a line that parses but is an array instead of an object.
    const std::vector<Case> cases = {
        {"cut short", "{\"time\": \"x\"}\n{\"time\": \"y\", \"ev"},
        {"not json", "garbage\n"},
        {"not a record", "{\"a\": 1}\n[1, 2]\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty folder; otherwise the file set aside by the case before
        // would be counted too.
        fs::remove_all(options().dir);
        fs::create_directories(options().dir);
        const std::string log = options().dir + "/" + LocalAnalyticsTracker::FILE_NAME;
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // before the tracker opens the log.
        std::ofstream(log, std::ios::binary) << c.content;
        ::testing::internal::CaptureStderr();
        {
            LocalAnalyticsTracker tracker(options());
            tracker.send(event("after"));
            tracker.flush();
        }
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("kept as"), std::string::npos) << said;
        auto lines = readLines(log);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["event"]["label"], "after");
        int kept = 0;
        for (auto& e : fs::directory_iterator(options().dir))
            if (e.path().filename().string().starts_with("analytics.jsonl.damaged-")) {
                ++kept;
                std::ifstream in(e.path(), std::ios::binary);
                // The whole damaged file must survive byte for byte, its good lines included.
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
            }
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(AnalyticsTest, AnUnwritableFolderLosesTheLinesSayingSoOnce) {
    // A file where the folder should be: nothing can be made inside it.
    const std::string blocked = dir_.path() + "/blocked";
    std::ofstream(blocked) << "x";
    auto o = options();
    o.dir = blocked + "/data";
    ::testing::internal::CaptureStderr();
    {
        LocalAnalyticsTracker tracker(o);
        // Flushing after each hit forces three separate failed writes, which would give three
        // messages if the tracker did not remember that it had already complained.
        for (int i = 0; i < 3; ++i) {
            tracker.send(event("lost"));
            tracker.flush();
        }
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    size_t first = said.find("lost until it can be written again");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("lost until it can be written again", first + 1), std::string::npos) << said;
}

TEST_F(AnalyticsTest, TheAdapterKeepsWhatItSendsAndSendsItToItsTracker) {
    testsupport::FreshStore store("analytics-adapter");
    auto& a = game::Analytics::getInstance();
    // The test keeps its own share of the tracker, so that it can flush it and ask for its file
    // after handing it to the singleton.
    auto tracker = std::make_shared<LocalAnalyticsTracker>(options());
    a.setTracker(tracker);
    a.trackScreen("Level");
    a.logEvent("ADS", "AdMob", "Show", 1);
    tracker->flush();
    auto lines = readLines(tracker->file(0));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["screenView"], "Level");
    EXPECT_EQ(lines[1]["event"]["action"], "AdMob");
    EXPECT_EQ(a.screens(), std::vector<std::string>{"Level"});
    auto events = a.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].label, "Show");
    // Taking the events empties the list, so a second call finds nothing.
    EXPECT_TRUE(a.takeEvents().empty());
}

}  // namespace
