#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "game/shell/Game.h"
#include "game/screens/PreLoader.h"
#include "game/shell/Main.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shell/Tessal.h"
#include "game/tournament/TPlayer.h"

#include "TestSupport.h"

namespace {

// A transition of 10 frames that covers the screen on frame 5.
const char* ART = R"({"symbols": [
  {"id": "cover", "type": "shape", "paths": [{"d": "M -900 -500 L 900 -500 L 900 500 L -900 500 Z", "fill": "#000"}]},
  {"id": "TransitionMC", "type": "clip", "frames": 10, "labels": {"transitionMiddle": 5}, "stops": [10],
   "layers": [{"keys": [{"frame": 1, "symbol": "cover"}]}]},
  {"id": "probeDot", "type": "shape", "paths": [{"d": "M 0 0 L 10 0 L 10 10 Z", "fill": "#f00"}]},
  {"id": "ProbeMC", "type": "clip", "frames": 1, "layers": [{"keys": [{"frame": 1, "symbol": "probeDot"}]}]}
]})";

// Kept outside Probe so that a test can still read them once a screen is gone. The second one
// counts calls of destroy(), not runs of the destructor.
int built = 0, destroyed = 0;

// Registered under the single name "Probe", it reports whatever class name the request carries in
// "cls": {"cls", "First"} makes className() return "First", and a request without it gives
// "Probe".
class Probe : public game::Screen {
public:
    explicit Probe(const nlohmann::json& p) : Screen(p) { ++built; }
    std::string className() const override { return params().value("cls", "Probe"); }
    void destroy() override { ++destroyed; }
    // Asks for the next screen from its own update, once, when `ask` is set.
    void update() override {
        if (ask) goToScreen("Probe", {{"cls", "Asked"}});
        ask = false;
    }
    bool ask = false;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::reset();
        eng::Clock::setVirtual(true);
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        // A fatal failure in SetUp makes the test body be skipped, so no test runs without the
        // transition art.
        ASSERT_TRUE(lib.loadText(ART, "test", err)) << err;
        game::ScreenRegistry::add("Probe", [](const nlohmann::json& p) { return std::make_shared<Probe>(p); });
        built = destroyed = 0;
        // Language and screen size are static and some tests change them, hence the fixed start
        // values here.
        eng::Device::setLanguageCode("en");
        eng::Device::setScreenSize(1280, 720);
    }
    void TearDown() override {
        // The App goes while the art is still loaded. The fixture's reference to Main lives on
        // until the members are destroyed, after the store.
        app_.reset();
        eng::ArtLibrary::instance().clear();
    }
    // Boots the entry object and runs until the first screen is up.
    void boot() {
        eng::WindowOptions wo;
        wo.headless = true;
        app_ = std::make_unique<eng::App>(wo);
        main_ = std::make_shared<game::Main>(*app_);
        app_->stage().addChild(main_);
        // Twelve frames are more than the ten of the transition clip, which is why the tests below
        // use the same step to get past a whole screen change.
        frames(12);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->frame(false);
    }
    // Usable once a Game exists, which for these tests means after boot().
    game::Game& root() { return *game::Game::instance; }
    // Gives an empty string while no screen is up, so a comparison fails with a readable message
    // instead of a crash.
    std::string screen() { return root().currentScreen() ? root().currentScreen()->className() : ""; }

    std::unique_ptr<eng::App> app_;
    std::shared_ptr<game::Main> main_;
    // Last, so the store is dropped before the game objects go. Unnamed: the game names it.
    testsupport::FreshStore store_{"game", false};
    // Initialised from store_, so it has to stay declared after it.
    const std::string& dir_ = store_.path();
};

TEST_F(GameTest, BootsThroughThePreLoaderToTheMenu) {
    boot();
    // Without the loader art the start-up clip has one frame and goes on at once.
    frames(12);
    EXPECT_EQ(screen(), "Menu");
    EXPECT_FALSE(root().transitionRunning());
}

// The second request comes while the first one's transition is running and is dropped. The middle
// label is on frame 5, so after four frames the menu is still there and the fifth puts First in
// its place. Six more make eleven, past the clip's last frame.
TEST_F(GameTest, TheFirstOfTwoRequestsWinsAndTheSwapHappensMidTransition) {
    boot();
    frames(12);
    root().goToScreen("Probe", {{"cls", "First"}});
    root().goToScreen("Probe", {{"cls", "Second"}});
    EXPECT_TRUE(root().transitionRunning());
    frames(4);  // frames 1 to 4 of the clip
    EXPECT_EQ(screen(), "Menu");
    frames(1);  // the clip reaches its middle label
    EXPECT_EQ(screen(), "First");
    EXPECT_EQ(built, 1);
    // Stacking: screen, white cover, transition on top.
    auto& kids = root().children();
    int at = root().getChildIndex(root().currentScreen());
    ASSERT_GE(at, 0);
    // With the screen at index 2, for instance, the cover is at 3, the transition at 4 and the
    // size is 5. The check above keeps a -1 from being cast to a huge unsigned index.
    ASSERT_EQ(static_cast<size_t>(at) + 3, kids.size());
    EXPECT_STREQ(kids[static_cast<size_t>(at) + 1]->typeName(), "Shape");
    EXPECT_EQ(kids.back()->getName(), "transition");
    frames(6);
    EXPECT_FALSE(root().transitionRunning());
}

// While the transition comes in, the coming screen's art is asked for as it will first
// show (at the screen's intro scale), and the transition as it covers the screen, so that
// their rasters are made ahead; from the middle, where the screen itself is built, no more.
TEST_F(GameTest, TheComingScreensArtIsMadeAheadWhileTheCoverComesIn) {
    game::ScreenRegistry::add("Drawn", [](const nlohmann::json& p) { return std::make_shared<Probe>(p); }, "ProbeMC");
    boot();
    frames(12);
    auto& stage = app_->stage();
    // The clips asked for, by the id of their first child's art, with their matrices.
    auto asked = [&] {
        std::map<std::string, std::pair<eng::Matrix, int>> out;
        for (auto& soon : stage.takeDrawSoon()) {
            auto clip = std::dynamic_pointer_cast<eng::MovieClip>(soon.object.lock());
            if (!clip || clip->children().empty()) continue;
            auto shape = std::dynamic_pointer_cast<eng::Shape>(clip->children()[0]);
            if (shape && shape->data()) out[shape->data()->id] = {soon.matrix, clip->currentFrame()};
        }
        return out;
    };
    asked();
    root().goToScreen("Drawn", {{"cls", "Drawn"}});
    frames(2);
    auto soon = asked();
    ASSERT_EQ(soon.size(), 2u);
    ASSERT_TRUE(soon.count("probeDot"));
    EXPECT_NEAR(soon["probeDot"].first.a, root().globalMatrix().a * 1.2, 1e-9);
    EXPECT_NEAR(soon["probeDot"].first.tx, root().globalMatrix().tx, 1e-9);
    ASSERT_TRUE(soon.count("cover"));
    EXPECT_EQ(soon["cover"].second, 5);  // the transition's middle
    EXPECT_NEAR(soon["cover"].first.a, root().globalMatrix().a, 1e-9);
    frames(3);  // the middle: the screen is up
    ASSERT_EQ(screen(), "Drawn");
    asked();
    frames(2);
    EXPECT_TRUE(asked().empty());
    // A screen without art of its own: only the transition.
    frames(12);
    root().goToScreen("Probe", {{"cls", "Plain"}});
    frames(2);
    soon = asked();
    EXPECT_EQ(soon.size(), 1u);
    EXPECT_TRUE(soon.count("cover"));
}

TEST_F(GameTest, TheTransitionShowsItsFirstFrameWhereverTheRequestComesFrom) {
    boot();
    frames(12);
    auto transitionFrame = [this] {
        auto clip = std::dynamic_pointer_cast<eng::MovieClip>(root().getChildByName("transition"));
        // -1 stands for no transition on the stage, which no real frame number can equal.
        return clip ? clip->currentFrame() : -1;
    };
    // The first round asks between frames, the second from inside the frame being counted. Both
    // must draw frame 1 and then frame 2, so a new clip may not advance before it has been shown
    // once.
    for (bool fromUpdate : {false, true}) {
        SCOPED_TRACE(fromUpdate ? "from the screen's update" : "between frames");
        root().goToScreen("Probe", {{"cls", "Asker"}});
        frames(12);
        ASSERT_EQ(screen(), "Asker");
        ASSERT_FALSE(root().transitionRunning());
        if (fromUpdate) {
            dynamic_cast<Probe*>(root().currentScreen())->ask = true;
        } else {
            root().goToScreen("Probe", {{"cls", "Asked"}});
        }
        frames(1);  // what this frame draws
        EXPECT_EQ(transitionFrame(), 1);
        frames(1);
        EXPECT_EQ(transitionFrame(), 2);
        frames(12);
        EXPECT_EQ(screen(), "Asked");
    }
}

TEST_F(GameTest, RequestingTheSameClassAgainBuildsAFreshInstance) {
    boot();
    frames(12);
    root().goToScreen("Probe", {{"cls", "Again"}});
    frames(12);
    // Kept for comparing addresses and not dereferenced later, as its screen is replaced. Two
    // built and one destroyed confirm that the second is still up.
    auto* first = root().currentScreen();
    root().goToScreen("Probe", {{"cls", "Again"}});
    frames(12);
    EXPECT_NE(root().currentScreen(), first);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GameTest, BackKeyLeavesForTheMenuButDoesNothingOnTheMenu) {
    boot();
    frames(12);
    eng::KeyEvent back{eng::Stage::KEY_BACK, true};
    app_->stage().key(back);
    // On the menu the key still counts as handled, although no transition starts.
    EXPECT_TRUE(back.defaultPrevented);
    EXPECT_FALSE(root().transitionRunning());
    root().goToScreen("Probe", {{"cls", "Elsewhere"}});
    frames(12);
    eng::KeyEvent again{eng::Stage::KEY_BACK, true};
    app_->stage().key(again);
    frames(12);
    EXPECT_EQ(screen(), "Menu");
}

TEST_F(GameTest, ScalesTheCanvasToFitAndCentresIt) {
    struct Case {
        int w, h;
        // The smaller of w / 864 and h / 486. For 1024x768 these are about 1.19 and 1.58, so the
        // width decides; for 2000x486 they are about 2.31 and 1, so the height does.
        double scale;
    } cases[] = {{1280, 720, 1280.0 / 864}, {1024, 768, 1024.0 / 864}, {864, 486, 1}, {2000, 486, 1}};
    boot();
    for (auto c : cases) {
        eng::Device::setScreenSize(c.w, c.h);
        app_->stage().setSize(c.w, c.h);
        EXPECT_DOUBLE_EQ(root().getScaleX(), c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(root().getScaleY(), c.scale);
        EXPECT_DOUBLE_EQ(root().getX(), c.w / 2.0);
        EXPECT_DOUBLE_EQ(root().getY(), c.h / 2.0);
    }
}

TEST_F(GameTest, LanguageComesFromTheStoreOrElseTheDevice) {
    struct Case {
        const char* device;
        const char* stored;  // nullptr: none
        const char* expected;
    } cases[] = {{"pt", nullptr, "PT"}, {"bt", nullptr, "PT"}, {"es", nullptr, "ES"},
                 {"fr", nullptr, "EN"}, {"fr", "es", "ES"},    {"es", "PT", "PT"},
                 // Given as a device may report it.
                 {"ES", nullptr, "ES"}, {"pt-BR", nullptr, "PT"}};
    for (auto c : cases) {
        // Each round needs a new Tessal on an empty folder. chooseLanguage() also saves its
        // choice, so a leftover "PT" would beat the next round's device language.
        game::Tessal::resetForTests();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        game::Tessal::getInstance().setStoreName("wrendle");
        if (c.stored) game::Tessal::getInstance().saveSO("language", std::string(c.stored));
        eng::Device::setLanguageCode(c.device);
        game::Game::chooseLanguage();
        EXPECT_EQ(game::Game::LANGUAGE, c.expected) << c.device;
        EXPECT_EQ(eng::toText(game::Tessal::getInstance().loadSO("language")), c.expected);
    }
}

TEST_F(GameTest, AFreshStoreHoldsTheStartUpKeys) {
    boot();
    auto all = game::Tessal::getInstance().store().all();
    std::vector<std::string> keys;
    for (auto& [k, v] : all) keys.push_back(k);
    // In alphabetical order, as the store's entries are iterated; a new start-up key has to be
    // added at its sorted place.
    std::vector<std::string> expected = {"days",     "language", "losses",         "mute_music", "mute_sfx",
                                         "perfects", "skins",    "tournamentWins", "useless",    "wins"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(eng::toText(all["skins"]), "[0,1]");
    EXPECT_EQ(game::Game::PLAYER_L->skin->id, 0);
    EXPECT_EQ(game::Game::PLAYER_R->skin->id, 1);
}

TEST_F(GameTest, ThePreLoadersTwoCharactersAlwaysDiffer) {
    // No Game is booted here, so the test names the store itself before PreLoader reads the
    // unlocked characters.
    game::Tessal::getInstance().setStoreName("wrendle");
    // Two unlocked characters only: the second draw must be repeated half the time.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        eng::Random::seed(seed);
        game::PreLoader p;
        ASSERT_TRUE(p.skin1 && p.skin2);
        EXPECT_NE(p.skin1->id, p.skin2->id) << seed;
    }
}

TEST_F(GameTest, SoundIsSilentWhileInTheBackground) {
    boot();
    app_->deactivate();
    EXPECT_EQ(eng::Audio::masterVolume(), 0);
    app_->activate();
    EXPECT_EQ(eng::Audio::masterVolume(), 1);
}

}  // namespace
