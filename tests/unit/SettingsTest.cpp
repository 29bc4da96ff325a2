/*
 * Checks how settings are loaded from a defaults file with an optional user file laid over it. The
 * tests write small JSON files into a temporary directory, load them and read the values back by
 * key, or look for the file, key or position in the error text. The loaded values are static, so
 * the fixture resets them around each test. A load that fails returns false but leaves usable
 * values: the new defaults if the user file was at fault, the previous ones if the defaults were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Settings.h"

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::resetForTests(); }
    void TearDown() override { Settings::resetForTests(); }
    // Returns the full path, which is both what load takes and what error messages are searched
    // for.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = fs::path(dir_) / name;
        // Binary mode keeps a line break as the single byte written, so the expected columns hold
        // on Windows too. The temporary stream closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    testsupport::TempDir tmp_{"settings"};
    // Initialised from tmp_, so it has to stay declared after it.
    const std::string& dir_ = tmp_.path();
};

TEST_F(SettingsTest, UserFileOverridesKeyByKey) {
    auto defaults = write("defaults.json", R"({
        "storeLink": "https://store.example.com/a",
        "logoTapCount": 7,
        "consoleTapCount": 10,
        "nested": {"kept": 1, "replaced": 2}
    })");
    // The nested object is merged and not replaced: "kept" survives from the defaults although the
    // user file names only "replaced".
    auto user = write("user.json", R"({"logoTapCount": 2, "nested": {"replaced": 3}, "extra": "x"})");
    std::string err;
    ASSERT_TRUE(Settings::load(defaults, user, err)) << err;

    EXPECT_EQ(Settings::text("storeLink"), "https://store.example.com/a");
    EXPECT_EQ(Settings::integer("logoTapCount", 0), 2);
    EXPECT_EQ(Settings::integer("consoleTapCount", 0), 10);
    EXPECT_EQ(Settings::get()["nested"], nlohmann::json({{"kept", 1}, {"replaced", 3}}));
    EXPECT_EQ(Settings::text("extra"), "x");

    // Absent keys and keys of another type give the caller's default.
    EXPECT_EQ(Settings::integer("storeLink", -1), -1);
    EXPECT_EQ(Settings::integer("missing", 5), 5);
    EXPECT_EQ(Settings::text("logoTapCount"), "");
    EXPECT_EQ(Settings::text("missing"), "");

    // An empty user path means no user file. The load starts over from the defaults, so the
    // earlier override and the extra key are both gone.
    ASSERT_TRUE(Settings::load(defaults, "", err)) << err;
    EXPECT_EQ(Settings::integer("logoTapCount", 0), 7);
    EXPECT_EQ(Settings::text("extra"), "");
}

// Positions count from 1. With the missing comma the parser reads the whole string "b" before it
// objects, so the column is that of its closing quote, 5. The text cut short has 11 characters,
// and the error stands one past them, at 12.
TEST_F(SettingsTest, FaultyFileIsNamedWithLineAndColumn) {
    struct Case {
        const char* what;
        std::string defaults;  // file contents, or "" for a file that does not exist
        std::string user;
        std::string faultyFile;
        std::string where;  // the last byte the parser read; "" when there is no position
    };
    const std::string good = "{\"a\": 1}";
    const std::vector<Case> cases = {
        {"missing comma in defaults", "{\n  \"a\": 1\n  \"b\": 2\n}", "", "defaults.json", "line 3, column 5"},
        {"trailing comma in user", good, "{\n\"a\": 2,\n}\n", "user.json", "line 3, column 1"},
        {"cut short", "{\"a\": [1, 2", "", "defaults.json", "line 1, column 12"},
        {"not an object", "[1, 2]", "", "defaults.json", "line 1, column 1"},
        {"missing defaults", "", "", "defaults.json", ""},
        {"missing user file", good, "", "nowhere.json", ""},
        {"number past a double", good, "{\"a\": 94766e666}", "user.json", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory is emptied for each case, so a file left by the case before can't stand in
        // for one that should be missing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Empty contents stand for a file that isn't there: the path is passed on without writing
        // anything.
        std::string defaults = c.defaults.empty() ? (fs::path(dir_) / "defaults.json").string()
                                                  : write("defaults.json", c.defaults);
        std::string user;
        if (!c.user.empty()) {
            user = write("user.json", c.user);
        } else if (c.faultyFile == "nowhere.json") {
            // A user path that is given but doesn't exist is an error, unlike an empty path.
            user = (fs::path(dir_) / "nowhere.json").string();
        }

        std::string err;
        EXPECT_FALSE(Settings::load(defaults, user, err));
        // The full path is searched for, so with two files in play the message must point at the
        // right one.
        EXPECT_NE(err.find((fs::path(dir_) / c.faultyFile).string()), std::string::npos) << err;
        if (!c.where.empty()) {
            EXPECT_NE(err.find(c.where), std::string::npos) << err;
        }
    }
}

TEST_F(SettingsTest, FaultyUserFileLeavesTheDefaultsInForce) {
    auto defaults = write("defaults.json", R"({"logoTapCount": 7})");
    auto user = write("user.json", R"({"logoTapCount": 2,})");
    std::string err;
    EXPECT_FALSE(Settings::load(defaults, user, err));
    // The result is 7 and not 2: nothing from the faulty user file is taken over, though the value
    // stood before the fault.
    EXPECT_EQ(Settings::integer("logoTapCount", 0), 7);

    // A faulty defaults file keeps what was loaded before.
    auto broken = write("broken.json", "{");
    EXPECT_FALSE(Settings::load(broken, "", err));
    EXPECT_EQ(Settings::integer("logoTapCount", 0), 7);
}

TEST_F(SettingsTest, ShippedSettingsHoldEveryDeploymentKey) {
    std::string err;
    ASSERT_TRUE(Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", "", err)) << err;
    const std::vector<std::string> texts = {
        "adInterstitialAppId", "adInterstitialUnitId", "adVideoAppId", "adVideoZoneId", "adRewardedZoneId",
        "analyticsTrackingId", "achievementFirstSignIn", "achievementMatchWon", "achievementTournamentFinished",
        "achievementFlappy10", "leaderboardFlappy", "leaderboardPen1", "leaderboardPen2", "leaderboardPen3",
        "leaderboardPen4", "leaderboardPen5", "pushAppId", "pushSenderId", "multiplayerGameId", "multiplayerServer",
        "multiplayerDevServer", "linkSocialPage", "linkPostComposer", "linkDeveloperPage", "linkStorePage",
        "storeLink", "shareHashtags", "gamesSignIn",
    };
    const std::vector<std::string> counts = {"logoTapCount", "onlineThumbTapCount", "consoleTapCount", "replaysKept",
                                             "adCountdownSeconds", "analyticsLogMaxBytes", "analyticsLogFiles",
                                             "gamesSignInDelayMs", "textureCacheMB"};
    const std::vector<std::string> flags = {"adVideoAvailable", "adInterstitialAvailable"};
    // Texts that may be empty as shipped.
    const std::vector<std::string> optionalTexts = {"multiplayerCaFile"};
    // An absent text reads as empty and an absent count as the 0 passed in, so these checks fail
    // for a missing key as well as for a blank one.
    for (auto& k : texts) EXPECT_FALSE(Settings::text(k).empty()) << k;
    for (auto& k : optionalTexts) EXPECT_TRUE(Settings::get()[k].is_string()) << k;
    for (auto& k : counts) EXPECT_GT(Settings::integer(k, 0), 0) << k;
    for (auto& k : flags) EXPECT_TRUE(Settings::get()[k].is_boolean()) << k;
    // The sizes must match exactly, so a key added to the shipped file has to be added to one of
    // the lists above.
    EXPECT_EQ(Settings::get().size(), texts.size() + optionalTexts.size() + counts.size() + flags.size()) << "a key is not listed here";
    for (const char* k : {"linkSocialPage", "linkPostComposer", "linkDeveloperPage", "linkStorePage", "storeLink"})
        EXPECT_TRUE(Settings::text(k).starts_with("https://")) << k;
}

TEST_F(SettingsTest, AnOverrideMustKeepItsDefaultsKind) {
    auto defaults = write("defaults.json", R"({"flag": true, "count": 7, "ratio": 0.5, "name": "a",
        "list": [1], "nested": {"inner": 1}})");
    struct Case {
        const char* user;
        const char* key;  // the key the error names; null when the override is accepted
    };
    // A whole number doesn't accept 7.5, but a fraction accepts the whole number 2. Inside an
    // object the key is named by its dotted path, and lists may change length, even to empty.
    const std::vector<Case> cases = {
        {R"({"flag": "yes"})", "\"flag\""},
        {R"({"count": 7.5})", "\"count\""},
        {R"({"count": "7"})", "\"count\""},
        {R"({"name": 3})", "\"name\""},
        {R"({"list": {}})", "\"list\""},
        {R"({"nested": {"inner": false}})", "\"nested.inner\""},
        {R"({"count": 8, "ratio": 2, "flag": false, "name": "b", "list": [], "nested": {"inner": 2}})", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.user);
        auto user = write("user.json", c.user);
        std::string err;
        bool loaded = Settings::load(defaults, user, err);
        // The accepted override changes the count to 8, so it must skip the checks below, which
        // expect the defaults.
        if (!c.key) {
            EXPECT_TRUE(loaded) << err;
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_NE(err.find(c.key), std::string::npos) << err;
        EXPECT_NE(err.find(user), std::string::npos) << err;
        // The defaults stay in force.
        EXPECT_EQ(Settings::integer("count", 0), 7);
    }
}

TEST_F(SettingsTest, AnUnknownKeyIsSaidOnStandardErrorAndLoads) {
    auto defaults = write("defaults.json", R"({"count": 7, "nested": {"inner": 1}})");
    // "cuont" is misspelt on purpose: a mistyped key should be reported, by its dotted path when
    // nested, without failing the load or touching "count".
    auto user = write("user.json", R"({"cuont": 2, "nested": {"other": 3}})");
    std::string err;
    ::testing::internal::CaptureStderr();
    bool loaded = Settings::load(defaults, user, err);
    // Fetching the text also ends the capture, so it comes before the expectations and their
    // messages go to the real standard error.
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded) << err;
    EXPECT_NE(said.find("\"cuont\""), std::string::npos) << said;
    EXPECT_NE(said.find("\"nested.other\""), std::string::npos) << said;
    EXPECT_EQ(Settings::integer("count", 0), 7);
}

}  // namespace
