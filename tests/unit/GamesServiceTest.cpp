/*
 * Runs game::Tessal's games-service calls against a local service whose data sits in a per-test
 * store, under a virtual clock. A test installs a service with make() or createGPS(), issues
 * requests through t(), lets the delayed sign-in answer by running frames with seconds(), then
 * checks the service's records or the views that opened. Order matters: a score submitted while
 * signed out is dropped, so tests that need scores sign in and wait first. Most tests only record
 * view requests in a list, while the last two build the real views over a stage.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/LocalGamesService.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Timer.h"
#include "game/services/GamesServiceView.h"
#include "game/services/ServiceOverlay.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

using eng::LocalGamesService;
using game::Tessal;

class GamesServiceTest : public ::testing::Test {
protected:
    // The tests read achievement and leaderboard ids from these settings, so loading must succeed
    // before any test body runs. The empty second path means no user overrides.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(eng::Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", "", err)) << err;
    }
    // Timers are global and their callbacks can refer to locals of a finished test, so none may
    // survive into the next one.
    void TearDown() override {
        eng::Timer::clearAll();
        eng::Settings::resetForTests();
    }

    // The local service on the test's store, its views recorded instead of shown.
    std::shared_ptr<LocalGamesService> make(bool succeeds = true, const std::string& otherDatabase = "") {
        LocalGamesService::Options o;
        // The path is a callable, so it is worked out when the service asks for it. By default the
        // service shares the database file that holds the game's progress; a name gives it a
        // separate file in the same folder.
        o.databasePath = [this, otherDatabase] {
            return otherDatabase.empty() ? Tessal::getInstance().store().path() : store_.path() + "/" + otherDatabase;
        };
        o.signInSucceeds = succeeds;
        o.signInDelayMs = 500;
        o.lowerIsBetter = {"pen"};
        // Small enough to overflow in a test: a fourth score on a board pushes out the worst one.
        o.keepScores = 3;
        LocalGamesService::Views v;
        v.achievements = [this](LocalGamesService&) { opened.push_back("achievements"); };
        v.leaderboard = [this](LocalGamesService&, const std::string& id) { opened.push_back(id); };
        auto s = std::make_shared<LocalGamesService>(o, v);
        // Tessal is a singleton, so a second make() replaces the service in use. The returned
        // pointer lets the test inspect the service directly.
        Tessal::getInstance().setGamesService(s);
        return s;
    }
    static Tessal& t() { return Tessal::getInstance(); }
    // Advances 60 frames per second of game time, so seconds(0.1) runs 6 frames and seconds(1)
    // runs 60, well past the 500 ms sign-in delay.
    static void seconds(double s) { testsupport::runFrames<eng::Timer>(static_cast<int>(s * 60)); }

    testsupport::FreshStore store_{"games"};
    testsupport::VirtualClock clock_;
    std::vector<std::string> opened;
};

TEST_F(GamesServiceTest, ScoresSignedOutAreDroppedAndStartNoSignIn) {
    auto gps = make();
    int outcomes = 0;
    auto sub = gps->outcomes.connect([&](LocalGamesService::Outcome) { ++outcomes; });
    t().submitScore("flappy", 12);
    // Four times the sign-in delay: had the score started a sign-in, its outcome would have been
    // counted by now.
    seconds(2);
    EXPECT_EQ(outcomes, 0);
    EXPECT_FALSE(gps->signedIn());
    EXPECT_TRUE(gps->scores("flappy").empty());

    // Unlocks go to the service at once, signed in or not.
    t().unlockAchievement("early");
    ASSERT_EQ(gps->unlocked().size(), 1u);
    EXPECT_EQ(gps->unlocked()[0].id, "early");
}

TEST_F(GamesServiceTest, EachLeaderboardRequestOpensItsOwnBoardOnce) {
    auto gps = make();
    t().showLeaderboard("flappy");
    t().showLeaderboard("pen");
    EXPECT_TRUE(opened.empty()) << "opened before the sign-in answered";
    seconds(1);
    EXPECT_TRUE(gps->signedIn());
    EXPECT_EQ(opened, (std::vector<std::string>{"flappy", "pen"}));

    // A later sign-in runs no earlier request's follow-up; signed in, a board opens at once.
    t().singIn();
    // If the two earlier requests were still queued, this sign-in would open their boards again
    // and the list below would have extra entries.
    seconds(1);
    t().showLeaderboard("pen");
    seconds(0.1);
    EXPECT_EQ(opened, (std::vector<std::string>{"flappy", "pen", "pen"}));
}

TEST_F(GamesServiceTest, SignInOutcomesRunTheFollowUpAndOnlySuccessUnlocks) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        opened.clear();
        // Each pass gets its own database. With a shared one, the achievement unlocked by the
        // successful pass would still be there when the failing pass expects none.
        auto gps = make(succeeds, succeeds ? "succeeds.db" : "fails.db");
        int callbacks = 0;
        t().singIn([&] { ++callbacks; });
        t().showAchievements();
        seconds(1);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(gps->signedIn(), succeeds);
        // The view is asked for whatever the outcome.
        EXPECT_EQ(opened, std::vector<std::string>{"achievements"});
        std::vector<std::string> ids;
        for (auto& a : gps->unlocked()) ids.push_back(a.id);
        EXPECT_EQ(ids, succeeds ? std::vector<std::string>{eng::Settings::text("achievementFirstSignIn")}
                                : std::vector<std::string>{});
    }
}

TEST_F(GamesServiceTest, BoardsKeepTheirBestScoresInTheStore) {
    auto gps = make();
    t().singIn();
    seconds(1);
    // Equal scores are kept as separate entries: from 5, 40, 12, 40, 3 the best three are 40, 40,
    // 12.
    for (long long s : {5, 40, 12, 40, 3}) t().submitScore("flappy", s);
    // With the lowest as best, 12000 is the one that falls off the board of three.
    for (long long s : {9100, 8200, 12000, 7000}) t().submitScore("pen", s);
    EXPECT_EQ(gps->scores("flappy"), (std::vector<long long>{40, 40, 12}));
    EXPECT_EQ(gps->scores("pen"), (std::vector<long long>{7000, 8200, 9100})) << "times: the lowest is best";

    // Another run, signed out: the records are still there.
    auto again = make();
    EXPECT_FALSE(again->signedIn());
    EXPECT_EQ(again->scores("pen"), (std::vector<long long>{7000, 8200, 9100}));
    EXPECT_EQ(again->boards(), (std::vector<std::string>{"flappy", "pen"}));
}

TEST_F(GamesServiceTest, AnUnreadableTableIsKeptAsideAndStartedAfresh) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t().store().path().c_str(), &db), SQLITE_OK);
        // The table has the service's name but lacks the columns for boards and scores, so the
        // service cannot use it as it stands.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE gs_scores (who TEXT); INSERT INTO gs_scores VALUES ('old')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Goes into the same database file, to show later that replacing the scores table leaves the
    // game's progress alone.
    t().saveSO("rings", std::int64_t{120});
    ::testing::internal::CaptureStderr();
    auto gps = make();
    t().singIn();
    seconds(1);
    t().submitScore("flappy", 7);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("gs_scores"), std::string::npos) << said;
    EXPECT_NE(said.find("kept as"), std::string::npos) << said;
    EXPECT_EQ(gps->scores("flappy"), std::vector<long long>{7});
    EXPECT_EQ(t().loadSO("rings"), eng::Value(std::int64_t{120})) << "progress must not suffer";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(t().store().path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The kept table's name has a varying ending, hence the pattern; a single matching row is
    // enough.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE name LIKE 'gs_scores_damaged_%'", -1, &st,
                                 nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW) << "the old table is not kept";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(GamesServiceTest, WithoutAServiceEveryCallDoesNothing) {
    t().setGamesService(nullptr);
    int callbacks = 0;
    t().singIn([&] { ++callbacks; });
    t().showLeaderboard("flappy");
    t().unlockAchievement("x");
    t().submitScore("flappy", 1);
    seconds(2);
    // Unlike a failed sign-in, which still runs its callback, a missing service never does.
    EXPECT_EQ(callbacks, 0);

    // The setting decides whether the device has the service.
    for (const char* mode : {"succeed", "fail", "unavailable"}) {
        SCOPED_TRACE(mode);
        std::string user = store_.path() + "/user.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the settings are read from it.
        std::ofstream(user) << "{\"gamesSignIn\": \"" << mode << "\"}";
        std::string err;
        ASSERT_TRUE(eng::Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", user, err)) << err;
        t().createGPS();
        // A service whose sign-in fails still exists; only "unavailable" leaves none, even though
        // the earlier passes had installed one.
        EXPECT_EQ(t().gamesService() != nullptr, std::string(mode) != "unavailable");
    }
}

// The built-in views of the service createGPS makes, with their art, over a stage.
TEST_F(GamesServiceTest, TheViewsListWhatIsStoredAndCloseOnATapOrTheBackKey) {
    auto& lib = eng::ArtLibrary::instance();
    // The library is shared by all tests and TearDown does not empty it. A failed ASSERT returns
    // before the clear at the end of a test, so each test also clears at its start.
    lib.clear();
    std::string err;
    ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
    // Must exist before a view is asked for, since the overlay attaches itself to it.
    auto stage = std::make_shared<eng::Stage>();
    const std::string pen = eng::Settings::text("leaderboardPen3");
    t().createGPS();
    t().singIn();
    // Lets the sign-in finish, so that its own achievement is unlocked first and the scores below
    // are accepted.
    seconds(1);
    t().unlockAchievement(eng::Settings::text("achievementFlappy10"));
    t().submitScore(pen, 12345);
    t().submitScore(pen, 9050);

    t().showAchievements();
    seconds(0.1);
    auto* view = game::ServiceOverlay::topmostOf<game::GamesServiceView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), stage.get());
    auto& sm = game::StringManager::getInstance();
    std::vector<std::pair<std::string, bool>> rows;
    for (auto& r : view->rows()) rows.push_back({r.name, r.unlocked});
    // Unlocked first (the first sign-in, then the flappy ten), the locked ones after.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{{sm.getString("ACH_FIRST_SIGN_IN"), true},
                                                                {sm.getString("ACH_FLAPPY_10"), true},
                                                                {sm.getString("ACH_MATCH_WON"), false},
                                                                {sm.getString("ACH_TOURNAMENT_FINISHED"), false}}));
    // Row names count from 1 while rows() counts from 0, so "row2" shows rows()[1].
    auto name = view->get<eng::TextField>("row2.name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), sm.getString("ACH_FLAPPY_10"));
    // Four achievements fill four rows; the spare rows exist in the art but are hidden.
    EXPECT_FALSE(view->getDescendant("row5")->isVisible());
    stage->touchBegin(1, {20, 20});
    stage->touchEnd(1, {20, 20});
    EXPECT_EQ(game::ServiceOverlay::topmostOf<game::GamesServiceView>(), nullptr);

    t().showLeaderboard(pen);
    seconds(0.1);
    // The tap closed the earlier view, so the old pointer must not be used again.
    view = game::ServiceOverlay::topmostOf<game::GamesServiceView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->what(), "leaderboard:" + pen);
    std::string title = sm.getString("LB_PEN");
    // Seven is the length of "[VALUE]". If the text lacked that mark, find would return npos and
    // replace would throw.
    title.replace(title.find("[VALUE]"), 7, "3");
    EXPECT_EQ(view->get<eng::TextField>("title")->getText(), title);
    ASSERT_EQ(view->rows().size(), 2u);
    // Times are stored in milliseconds and the lowest leads: 9050 was submitted second but comes
    // first, as "9.050 s".
    EXPECT_EQ(view->rows()[0].value, "9.050 s");
    EXPECT_EQ(view->rows()[1].rank, "2");
    EXPECT_TRUE(game::ServiceOverlay::backKey());
    EXPECT_EQ(game::ServiceOverlay::topmostOf<game::GamesServiceView>(), nullptr);
    lib.clear();
}

// A full board: all ten kept scores show, each with its rank, one under the other and
// inside the panel.
TEST_F(GamesServiceTest, AFullLeaderboardShowsItsTenRowsWithTheirRanks) {
    auto& lib = eng::ArtLibrary::instance();
    lib.clear();
    std::string err;
    ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
    auto stage = std::make_shared<eng::Stage>();
    const std::string board = eng::Settings::text("leaderboardFlappy");
    t().createGPS();
    t().singIn();
    seconds(1);
    // Twelve scores for ten places: 1 and 2 drop out, leaving 12 down to 3. Row i therefore shows
    // 13 - i, from 12 in row 1 to 3 in row 10.
    for (int score = 1; score <= 12; ++score) t().submitScore(board, score);
    t().showLeaderboard(board);
    seconds(0.5);
    auto* view = game::ServiceOverlay::topmostOf<game::GamesServiceView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rows().size(), 10u);
    const eng::Rect panel = view->getDescendant("panel")->getBounds();
    const eng::Rect hint = view->getDescendant("hint")->getBounds();
    // Starts as the title and then becomes each row in turn, so every row is compared with what
    // comes just before it.
    eng::Rect above = view->getDescendant("title")->getBounds();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        auto row = view->get<eng::Container>("row" + std::to_string(i));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->isVisible());
        EXPECT_EQ(row->get<eng::TextField>("rank")->getText(), std::to_string(i));
        EXPECT_EQ(row->get<eng::TextField>("value")->getText(), std::to_string(13 - i));
        const eng::Rect r = row->getBounds();
        EXPECT_TRUE(r.intersected(above).empty()) << "overlaps the row or title above";
        EXPECT_TRUE(r.intersected(hint).empty());
        EXPECT_GE(r.x, panel.x);
        EXPECT_LE(r.x + r.w, panel.x + panel.w);
        EXPECT_LE(r.y + r.h, panel.y + panel.h);
        above = r;
    }
    EXPECT_TRUE(game::ServiceOverlay::backKey());
    lib.clear();
}

}  // namespace
