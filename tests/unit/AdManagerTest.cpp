/*
 * Checks which ad network gets a request and when the reward or the failure callback runs. The
 * manager is a singleton, so networks are installed before a request is made. The outcome is then
 * driven by a status report, by the held ending of an ad, or by frames run on a virtual clock. The
 * actions logged under "ADS" tell which path was taken. The first tests use scripted networks and
 * players; the later ones put the real house ad on a stage, and the last builds its networks from
 * settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/LocalInterstitial.h"
#include "engine/LocalRewardedVideo.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Timer.h"
#include "game/services/AdManager.h"
#include "game/services/Analytics.h"
#include "game/services/HouseAd.h"
#include "game/services/HouseAdPlayer.h"
#include "game/services/ServiceOverlay.h"
#include "game/shell/StringManager.h"

#include "TestSupport.h"

namespace {

using game::AdManager;
using game::Analytics;

// A rewarded network whose status reports the test sends itself.
class ScriptedVideo : public eng::RewardedVideoNetwork {
public:
    // Set to false, this sends a request on to the interstitial, although available() still says
    // true.
    bool ready = true;
    int shown = 0;
    bool available() const override { return true; }
    void configure(const std::string&, const std::string&, const std::vector<std::string>&) override {}
    bool videoReady(const std::string&) const override { return ready; }
    void show(const std::string&) override { ++shown; }
};

// Plays nothing: keeps the ad's ending for the test to call.
class HeldPlayer : public eng::AdPlayer {
public:
    // One entry for each ad played, in order. Calling an entry ends that ad: true means watched to
    // the end, false closed early.
    std::vector<std::function<void(bool)>> playing;
    void play(std::function<void(bool)> done) override { playing.push_back(std::move(done)); }
};

// Taking the events also empties the log, so each call returns only what was logged since the one
// before. Events of other categories are dropped with them.
std::vector<std::string> actions() {
    std::vector<std::string> out;
    for (auto& e : Analytics::getInstance().takeEvents())
        if (e.category == "ADS") out.push_back(e.action);
    return out;
}

class AdManagerTest : public ::testing::Test {
protected:
    // Timers are global to the process; one left running would fire during the next test.
    void TearDown() override { eng::Timer::clearAll(); }
    AdManager& ads() { return AdManager::getInstance(); }
    void request() {
        ads().showFullScreenAd([this] { ++rewards; }, [this] { ++failures; });
    }

    testsupport::FreshStore store_{"ads"};
    int rewards = 0, failures = 0;
};

TEST_F(AdManagerTest, OnlyATrueSecondFieldOfARewardReportPays) {
    struct Case {
        const char* status;
        int rewards;
    };
    // The report is split at the bars. The first field only has to contain the reward's name, so
    // "x-V4VCReward|true|zone" pays, while the second must be exactly "true": "TRUE" and "truely"
    // pay nothing. Fields after the second may be absent.
    const std::vector<Case> cases = {
        {"V4VCReward|false|zone|0", 0},     {"V4VCReward|true|zone|1|rings", 1}, {"V4VCReward|true", 1},
        {"V4VCReward|TRUE|zone", 0},        {"V4VCReward", 0},                    {"Other|true|zone", 0},
        {"V4VCReward|truely|zone", 0},      {"x-V4VCReward|true|zone", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto video = std::make_shared<ScriptedVideo>();
        ads().setNetworks(video, nullptr);
        rewards = failures = 0;
        // Called only to throw away events logged before this case.
        actions();
        request();
        EXPECT_EQ(video->shown, 1);
        video->status.emit(c.status);
        // A report repeated for the same request does not pay again.
        video->status.emit(c.status);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(failures, 0);
        // For a video the action is logged with the reward, not with the request, so a report that
        // does not pay leaves the list empty.
        EXPECT_EQ(actions(), c.rewards ? std::vector<std::string>{"AdColony"} : std::vector<std::string>{});
    }
}

TEST_F(AdManagerTest, ALaterRequestReplacesTheCallbacks) {
    auto video = std::make_shared<ScriptedVideo>();
    ads().setNetworks(video, nullptr);
    int first = 0;
    // This request is never answered; the next one takes its place, and the single report pays
    // only the newer callback.
    ads().showFullScreenAd([&] { ++first; });
    request();
    video->status.emit("V4VCReward|true|zone");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, TheInterstitialFallBackPaysOnDismissalAndLoadsTheNext) {
    auto video = std::make_shared<ScriptedVideo>();
    video->ready = false;
    auto player = std::make_shared<HeldPlayer>();
    auto interstitial = std::make_shared<eng::LocalInterstitial>(true, player);
    ads().setNetworks(video, interstitial);
    ASSERT_TRUE(interstitial->loaded());

    request();
    EXPECT_EQ(video->shown, 0);
    // Unlike the video's, the interstitial's action is logged as soon as it is shown, before
    // anything is paid.
    EXPECT_EQ(actions(), std::vector<std::string>{"AdMob"});
    ASSERT_EQ(player->playing.size(), 1u);
    EXPECT_EQ(rewards, 0) << "paid before the ad was closed";

    player->playing[0](false);  // closed at once: an interstitial pays on any dismissal
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(interstitial->loaded()) << "the next interstitial is not requested";

    // A dismissal nobody waits for pays nothing.
    interstitial->show();
    // Even an ad watched to the end pays nothing here, because the first dismissal used up the
    // waiting callback.
    player->playing[1](true);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(AdManagerTest, NoNetworkAvailableCallsTheFailureOnly) {
    auto player = std::make_shared<HeldPlayer>();
    // Both networks are unavailable and share one player, so its empty list shows that neither
    // played an ad.
    ads().setNetworks(std::make_shared<eng::LocalRewardedVideo>(false, player),
                      std::make_shared<eng::LocalInterstitial>(false, player));
    request();
    EXPECT_EQ(actions(), std::vector<std::string>{"noAdFound"});
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(player->playing.empty());
}

// The house ad on the stage, with its art, as the local rewarded network plays it.
class HouseAdTest : public AdManagerTest {
protected:
    // The art library is shared by the process, so the art is loaded once for the whole suite and
    // cleared before and after, which keeps it apart from other suites' art.
    static void SetUpTestSuite() {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
    }
    static void TearDownTestSuite() { eng::ArtLibrary::instance().clear(); }
    void SetUp() override {
        root->setName("root");
        stage->addChild(root);
        auto player = std::make_shared<game::HouseAdPlayer>("AD_HINT");
        // With the interstitial unavailable, only the rewarded video can answer a request in these
        // tests.
        ads().setNetworks(std::make_shared<eng::LocalRewardedVideo>(true, player),
                          std::make_shared<eng::LocalInterstitial>(false, player));
    }
    // Time moves only as the tests run frames, so a countdown takes no real waiting and ends on a
    // known frame.
    testsupport::VirtualClock clock_;
    std::shared_ptr<eng::Stage> stage = std::make_shared<eng::Stage>();
    eng::ContainerPtr root = std::make_shared<eng::Container>();
};

TEST_F(HouseAdTest, ItCoversTheRootAndPaysOnlyWhenWatchedToTheEnd) {
    request();
    auto* ad = game::HouseAd::showing();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getParent(), stage.get());
    // A higher child index is drawn later, so the ad lies over the root.
    EXPECT_GT(stage->getChildIndex(ad), stage->getChildIndex(root.get()));
    const int seconds = ad->secondsLeft();
    EXPECT_GT(seconds, 0);

    // At 60 frames a second this stops half a second before the end. For a countdown of 5 it runs
    // 60 * 4 + 30 = 270 frames of 300, and the seconds left, rounded up, still read 1. The 31
    // frames that follow reach 301, one past the end.
    testsupport::runFrames<eng::Timer>(60 * (seconds - 1) + 30);
    EXPECT_EQ(rewards, 0) << "paid before the countdown ended";
    EXPECT_EQ(game::HouseAd::showing(), ad);
    EXPECT_EQ(ad->secondsLeft(), 1);
    testsupport::runFrames<eng::Timer>(31);
    EXPECT_EQ(game::HouseAd::showing(), nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(actions(), std::vector<std::string>{"AdColony"});
}

TEST_F(HouseAdTest, ClosedEarlyByTheBackKeyOrTheButtonItPaysNothing) {
    for (bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        request();
        ASSERT_NE(game::HouseAd::showing(), nullptr);
        testsupport::runFrames<eng::Timer>(90);
        if (byBackKey) {
            EXPECT_TRUE(game::ServiceOverlay::backKey());
        } else {
            auto button = game::HouseAd::showing()->getDescendant("closeBT");
            ASSERT_NE(button, nullptr);
            // The tap goes to the middle of the button's bounds, with the same touch id for begin
            // and end so that they make one tap.
            eng::Rect r = button->getBounds();
            stage->touchBegin(1, {r.cx(), r.cy()});
            stage->touchEnd(1, {r.cx(), r.cy()});
        }
        EXPECT_EQ(game::HouseAd::showing(), nullptr);
        EXPECT_FALSE(game::ServiceOverlay::backKey()) << "the screen must get the next back key";
        // Ten more seconds of frames, in which a countdown still running after the close could pay
        // late.
        testsupport::runFrames<eng::Timer>(600);
        EXPECT_EQ(rewards, 0);
        EXPECT_TRUE(actions().empty());
    }
}

}  // namespace

namespace {

// The networks as start-up sets them up: the rewarded video's hint asks the player to
// watch to the end, the interstitial's (which pays however it is closed) does not.
TEST_F(HouseAdTest, EachNetworksAdSaysHowItPays) {
    std::string err;
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "rewarded video" : "interstitial fall-back");
        // A new folder for each case, so its settings file holds only that case's value.
        testsupport::TempDir dir{"ads_settings"};
        const std::string file = dir.path() + "/settings.json";
        std::ofstream(file) << nlohmann::json{{"adVideoAvailable", video}}.dump();
        // The second file is laid over the shipped settings, so the one key in it decides which
        // network is available.
        ASSERT_TRUE(eng::Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", file, err)) << err;
        // Replaces the networks installed by SetUp with those the loaded settings ask for.
        ads().init();
        request();
        auto* ad = game::HouseAd::showing();
        ASSERT_NE(ad, nullptr);
        auto hint = ad->get<eng::TextField>("hint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getText(),
                  game::StringManager::getInstance().getString(video ? "AD_HINT" : "AD_HINT_INTERSTITIAL"));
        // Ends the ad as not watched through, so the next case's request starts with none showing.
        ad->finish(false);
        testsupport::runFrames<eng::Timer>(60);
    }
    // Settings are global too; without the reset the last case's value would reach later tests.
    eng::Settings::resetForTests();
}

}  // namespace
