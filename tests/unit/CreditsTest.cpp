// The credits' two hidden tap runs and the console's two words, on the shipped art.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ArtLibrary.h"
#include "engine/PerformanceOverlay.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "engine/Value.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/screens/Credits.h"
#include "game/services/Multiplayer.h"
#include "game/shell/Assets.h"
#include "game/skins/SkinManager.h"

#include "TestSupport.h"

namespace {

using game::Credits;

// These counts are written into the user settings below and used again in the expectations, so the
// tests don't depend on the shipped values.
constexpr int kOnlineTaps = 3, kConsoleTaps = 4;

class CreditsTest : public ::testing::Test {
protected:
    // The screen is built last, once the art, the settings and the stage are ready. cheat2 is
    // static and outlives a test, so it is cleared both here and in TearDown.
    void SetUp() override {
        ASSERT_FALSE(store_.path().empty());
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadFolder(game::assetsDir() + "/art", err)) << err;
        std::string user = store_.path() + "/settings.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Settings::load reads it.
        std::ofstream(user) << R"({"onlineThumbTapCount": )" << kOnlineTaps << R"(, "consoleTapCount": )"
                            << kConsoleTaps << "}";
        ASSERT_TRUE(eng::Settings::load(game::assetsDir() + "/settings.json", user, err)) << err;
        game::Multiplayer::cheat2 = false;
        stage_->setSize(864, 486);
        // Half of 864 by 486, which puts the root's origin at the centre of the stage.
        root_->setPosition(432, 243);
        stage_->addChild(root_);
        build();
    }
    void TearDown() override {
        // credits_ is still null if SetUp stopped early. The screen goes before the tweens,
        // settings and art are cleared.
        if (credits_) credits_->destroy();
        stage_->removeChildren();
        eng::Tween::clearAll();
        game::Efecto::resetForTests();
        eng::Settings::resetForTests();
        eng::ArtLibrary::instance().clear();
        game::Multiplayer::cheat2 = false;
    }
    // A fresh screen, as each visit builds one.
    void build() {
        // The previous screen has to leave the root, or two screens would lie on the stage at
        // once.
        if (credits_) {
            credits_->destroy();
            root_->removeChild(credits_.get());
        }
        credits_ = std::make_shared<Credits>();
        root_->addChild(credits_);
        credits_->init();
    }
    // Down and up at the centre of the named part, as a finger does.
    void tap(const std::string& part, int times = 1) {
        auto o = credits_->_asset->getDescendant(part);
        // A failed assertion here returns from tap() only, and the calling test carries on.
        ASSERT_TRUE(o) << part;
        eng::Rect r = o->getBounds();
        for (int i = 0; i < times; ++i) {
            // Each touch ends before the next begins, so the same touch id can serve for separate
            // taps.
            stage_->touchBegin(1, {r.cx(), r.cy()});
            stage_->touchEnd(1, {r.cx(), r.cy()});
        }
    }
    void type(const std::string& text) {
        // Letters arrive one by one, so the field changes after each of them, which the wipe test
        // needs to stop one letter short.
        for (char c : text) stage_->textInput(std::string(1, c));
    }
    // One tap more than the setting: with a count of 4 the fifth tap opens the console.
    void openConsole() { tap("thumbRight", kConsoleTaps + 1); }
    size_t overlays() const {
        size_t n = 0;
        // Looks at the stage's direct children only, so an overlay nested deeper would not be
        // counted.
        for (auto& c : stage_->children()) n += dynamic_cast<eng::PerformanceOverlay*>(c.get()) != nullptr;
        return n;
    }
    static std::int64_t stored(const std::string& key) { return eng::toInt(game::Tessal::getInstance().loadSO(key)); }

    // Members are destroyed in reverse order, so the store and the clock outlast the screen and
    // the stage.
    testsupport::FreshStore store_{"credits"};
    testsupport::VirtualClock clock_;
    std::shared_ptr<eng::Stage> stage_ = std::make_shared<eng::Stage>();
    std::shared_ptr<eng::Container> root_ = std::make_shared<eng::Container>();
    std::shared_ptr<Credits> credits_;
};

TEST_F(CreditsTest, TheLeftThumbsTapCountSetsTheSecondOnlineFlagAndOneTapFewerDoesNot) {
    struct Case {
        int taps;
        // With a count of 3 this tries 2, 3 and 5 taps; the last shows that tapping on does not
        // switch the flag off again.
        bool flag;
    } cases[] = {{kOnlineTaps - 1, false}, {kOnlineTaps, true}, {kOnlineTaps + 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        game::Multiplayer::cheat2 = false;
        build();  // the count starts again with every visit
        tap("thumbLeft", c.taps);
        EXPECT_EQ(game::Multiplayer::cheat2, c.flag);
    }
}

TEST_F(CreditsTest, TheConsoleOpensOnTheTapAfterTheCountAndFurtherTapsDoNothing) {
    tap("thumbRight", kConsoleTaps);
    EXPECT_FALSE(credits_->_codigo->isVisible());
    tap("thumbRight");
    EXPECT_TRUE(credits_->_codigo->isVisible());
    EXPECT_EQ(stage_->focus(), credits_->_codigo.get());
    EXPECT_EQ(credits_->_codigo->getX(), -100);
    EXPECT_EQ(credits_->_codigo->getY(), -100);
    EXPECT_EQ(credits_->_codigo->style().width, 200);
    EXPECT_EQ(credits_->_codigo->style().height, 30);
    tap("thumbRight", 3);
    // Eight taps have been made by now, yet the counter stands at 5: it stops once the console is
    // open.
    EXPECT_EQ(credits_->_count, kConsoleTaps + 1);
    EXPECT_TRUE(credits_->_codigo->isVisible());
}

TEST_F(CreditsTest, TheWipeWordInLowerCaseWipesAtItsLastLetterLeavingNoRingsAtAll) {
    auto& store = game::Tessal::getInstance();
    store.saveSO("rings", std::int64_t{1234});
    store.saveSO("wins", std::int64_t{7});
    store.saveSO("skins", std::string("[0,1,2,12]"));
    // Reads the saved wins into the static counters, so it must follow the saves; the check for 7
    // below relies on it.
    game::Estadisticas::init();
    // As on a fresh start that has not read the balance yet: a cleared store would
    // otherwise hand out a new player's rings.
    game::RingManager::resetForTests();
    openConsole();
    type("purge");
    // Five of the six letters are in, and nothing may be lost yet.
    EXPECT_EQ(stored("rings"), 1234);
    EXPECT_EQ(game::Estadisticas::wins, 7);
    type("x");
    EXPECT_EQ(stored("rings"), 0);
    EXPECT_EQ(game::RingManager::getRings(), 0);
    EXPECT_EQ(game::Estadisticas::wins, 0);
    EXPECT_EQ(stored("wins"), 0);
    EXPECT_EQ(eng::toText(store.loadSO("skins")), "[0,1]");
    // The wipe must reach the skin manager's own state as well as the stored list, so skin 12 is
    // locked again.
    EXPECT_TRUE(game::SkinManager::getInstance().getSkinById(12)->locked);
}

TEST_F(CreditsTest, TheGaugeWordAddsAnOverlayOverTheWholeStageEachTimeItIsTyped) {
    openConsole();
    type("GaUgE");
    ASSERT_EQ(overlays(), 1u);
    // The overlay is expected as the last child, which is drawn over the others.
    auto* o = dynamic_cast<eng::PerformanceOverlay*>(stage_->children().back().get());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->getScaleX(), 2.5);
    EXPECT_EQ(o->options().width, 70);
    EXPECT_TRUE(o->options().draggable);
    EXPECT_EQ(o->getX(), 0);
    EXPECT_EQ(o->getY(), 0);
    // The word stays in the field after it has worked. Removing the last letter leaves "GaUg", and
    // typing it again completes the word a second time.
    stage_->keyBackspace();
    type("e");
    EXPECT_EQ(overlays(), 2u);
}

TEST_F(CreditsTest, AWordAmongOtherLettersDoesNothing) {
    game::Tessal::getInstance().saveSO("rings", std::int64_t{1234});
    openConsole();
    // While this is typed the field passes through "xpurge" and finally ends in "gauge", so
    // neither containing a word nor ending in one is enough: the whole text must match.
    type("xpurgex agauge");
    EXPECT_EQ(stored("rings"), 1234);
    EXPECT_EQ(overlays(), 0u);
}

}  // namespace
