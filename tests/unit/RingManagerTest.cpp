/*
 * Checks the ring balance, the on-screen ring counter and the play statistics against the
 * key-value store behind them. The tests write a key into the store or call RingManager or
 * Estadisticas, then read the result back from both the class and the store. The counter tests
 * also emit stage frames by hand and read the number in the text field. RingManager and
 * Estadisticas keep static state, so a test that needs a known start goes through a fresh store, a
 * reset or init first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/Value.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

using game::Estadisticas;
using game::RingManager;
using game::Tessal;

class ProgressStoreTest : public ::testing::Test {
protected:
    static Tessal& store() { return Tessal::getInstance(); }
    static std::int64_t storedInt(const std::string& key) { return eng::toInt(store().loadSO(key)); }

    // GoogleTest builds a new fixture object for each test, so the store is made anew each time
    // and no balance or counter written by one test is stored for the next.
    testsupport::FreshStore store_{"rings"};
};

using RingManagerTest = ProgressStoreTest;

// A counter as the art builds it, on a stage that the test advances frame by frame.
class RingCounterTest : public ProgressStoreTest {
protected:
    void SetUp() override {
        stage_->addChild(counter_);
        // The children are found by name, so the names are set before the counter is registered.
        amount_->setName("ringsAmount");
        background_->setName("background");
        counter_->addChild(background_);
        counter_->addChild(amount_);
    }
    // Registered counters, tweens and effects are held statically and outlive the fixture; they
    // are dropped here so that the next test's frames don't drive this test's objects.
    void TearDown() override {
        RingManager::resetForTests();
        eng::Tween::clearAll();
        game::Efecto::resetForTests();
    }
    // Frames until the shown value reaches `target`, at most `limit`.
    int framesTo(long long target, int limit = 100) {
        // The frame is emitted before the value is read, so the count includes the frame that
        // reached the target, and a counter already there gives 1 and not 0.
        for (int n = 1; n <= limit; ++n) {
            stage_->enterFrame.emit();
            if (shown() == target) return n;
        }
        // No frame count is negative, so a target that was not reached fails any comparison with
        // an expected count.
        return -1;
    }
    // The text must start with a number: std::stoll throws on anything else, which fails the test.
    long long shown() const { return std::stoll(amount_->getText()); }

    std::shared_ptr<eng::Stage> stage_ = std::make_shared<eng::Stage>();
    eng::ContainerPtr counter_ = std::make_shared<eng::Container>();
    eng::TextFieldPtr amount_ = std::make_shared<eng::TextField>();
    eng::MovieClipPtr background_ = std::make_shared<eng::MovieClip>();
};

// The gap to the new balance shrinks by a quarter per frame, and the target shows once less than
// half a ring is left. For a gain of 1000, 26 frames leave 1000 * 0.75^26 = 0.56 and 27 leave
// 0.42, hence 27.
TEST_F(RingCounterTest, CountsUpAQuarterOfTheWayEachFrame) {
    struct Case {
        int gain, frames;
    };
    for (Case c : {Case{1000, 27}, Case{100, 19}, Case{3500, 31}}) {
        RingManager::registerForTransition(counter_);
        // The start is read from the counter, not assumed, so a case doesn't depend on what the
        // gains before it left in the balance.
        long long start = shown();
        RingManager::addRings(c.gain);
        EXPECT_EQ(framesTo(start + c.gain), c.frames) << c.gain;
        // Five more frames show that the counter rests on the target and doesn't run past it.
        for (int i = 0; i < 5; ++i) stage_->enterFrame.emit();
        EXPECT_EQ(shown(), start + c.gain);
        RingManager::resetForTests();
    }
}

TEST_F(RingCounterTest, NeverCountsDownAndStopsOnceOffTheTree) {
    RingManager::registerForTransition(counter_);
    EXPECT_EQ(shown(), 3500);
    // The balance drops to 2500 while the counter goes on showing 3500.
    RingManager::removeRings(1000);
    for (int i = 0; i < 40; ++i) stage_->enterFrame.emit();
    EXPECT_EQ(shown(), 3500);

    // The balance becomes 2500 + 500 = 3000, so a shown 2500 leaves the counter room to climb. It
    // is taken off the stage before the gain, and its climb must end after one more frame, short
    // of any later change.
    amount_->setText("2500");
    stage_->removeChild(counter_.get());
    RingManager::addRings(500);
    stage_->enterFrame.emit();  // the frame that notices still counts
    long long after = shown();
    EXPECT_GT(after, 2500);
    for (int i = 0; i < 40; ++i) stage_->enterFrame.emit();
    EXPECT_EQ(shown(), after);
}
using EstadisticasTest = ProgressStoreTest;

// The start balance is not just returned but saved on first use, and as a 64-bit integer, the type
// the variant is checked for.
TEST_F(RingManagerTest, FirstUseWritesTheStartBalance) {
    EXPECT_FALSE(store().existSO("rings"));
    EXPECT_EQ(RingManager::getRings(), 3500);
    eng::Value v = store().loadSO("rings");
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(v));
    EXPECT_EQ(std::get<std::int64_t>(v), 3500);
}

// A stored 120 wins over the start balance of 3500: 120 + 5 = 125.
TEST_F(RingManagerTest, FirstUseKeepsAnExistingBalance) {
    store().saveSO("rings", std::int64_t{120});
    RingManager::addRings(5);
    EXPECT_EQ(storedInt("rings"), 125);
}

TEST_F(RingManagerTest, EveryChangeStartsFromTheStore) {
    RingManager::addRings(100);
    EXPECT_EQ(RingManager::getRings(), 3600);
    // The store is changed directly, past RingManager. A balance cached in the class would give
    // 3610 after the next gain and not 60.
    store().saveSO("rings", std::int64_t{50});
    EXPECT_EQ(RingManager::getRings(), 50);
    RingManager::addRings(10);
    EXPECT_EQ(storedInt("rings"), 60);
    store().saveSO("rings", std::int64_t{1000});
    RingManager::removeRings(1000);
    EXPECT_EQ(storedInt("rings"), 0);
}

TEST_F(RingManagerTest, AfterAWipeTheBalanceIsZeroNotTheStart) {
    RingManager::addRings(100);
    RingManager::reset();
    EXPECT_EQ(RingManager::getRings(), 0);
    EXPECT_EQ(storedInt("rings"), 0);

    // Clearing the store removes the key, and reading the balance must not bring it back; reset is
    // what writes the 0.
    store().clearSO();
    // The start balance belongs to the first use of the run only.
    EXPECT_EQ(RingManager::getRings(), 0);
    EXPECT_FALSE(store().existSO("rings"));
    RingManager::reset();
    EXPECT_TRUE(store().existSO("rings"));
    EXPECT_EQ(RingManager::getRings(), 0);
}

// Text counts as 0 and not as an error, and the next gain replaces it with a number.
TEST_F(RingManagerTest, NonNumericStoredBalanceReadsZero) {
    store().saveSO("rings", std::string("lots"));
    EXPECT_EQ(RingManager::getRings(), 0);
    RingManager::addRings(5);
    EXPECT_EQ(storedInt("rings"), 5);
}

// A stored number past int's range (a damaged or edited store) is held at the range's end:
// cast straight, 2^32 + 5 would read as 5.
TEST_F(RingManagerTest, AStoredBalancePastIntsRangeIsHeldAtItsEnd) {
    store().saveSO("rings", std::int64_t{(std::int64_t{1} << 32) + 5});
    EXPECT_EQ(RingManager::getRings(), std::numeric_limits<int>::max());
    store().saveSO("rings", -(std::int64_t{1} << 40));
    EXPECT_EQ(RingManager::getRings(), std::numeric_limits<int>::min());
}

// The counter is clamped on reading, and adding one at the top must not wrap to a negative number.
// addTo also saves the clamped value over the larger one in the store.
TEST_F(EstadisticasTest, ACounterPastIntsRangeIsHeldAtItsEndAndCountsNoFurther) {
    store().saveSO("wins", std::int64_t{(std::int64_t{1} << 32) + 5});
    Estadisticas::init();
    EXPECT_EQ(Estadisticas::wins, std::numeric_limits<int>::max());
    Estadisticas::addTo("wins");
    EXPECT_EQ(Estadisticas::wins, std::numeric_limits<int>::max());
    EXPECT_EQ(storedInt("wins"), std::numeric_limits<int>::max());
}

TEST_F(EstadisticasTest, InitWritesTheSixMissingCountersAsZero) {
    store().saveSO("days", std::int64_t{7});
    // A leftover in the static field must give way to what init reads from the store, here a
    // missing key and so 0.
    Estadisticas::wins = 99;
    Estadisticas::init();
    for (const char* key : {"wins", "losses", "tournamentWins", "useless", "perfects"}) {
        eng::Value v = store().loadSO(key);
        ASSERT_TRUE(std::holds_alternative<std::int64_t>(v)) << key;
        EXPECT_EQ(std::get<std::int64_t>(v), 0) << key;
    }
    EXPECT_EQ(storedInt("days"), 7);
    EXPECT_EQ(Estadisticas::wins, 0);
    EXPECT_EQ(Estadisticas::days, 7);
    // The five keys just written and the stored "days" make six; init adds no others.
    EXPECT_EQ(store().store().all().size(), 6u);
}

TEST_F(EstadisticasTest, AddToWritesThroughAndIgnoresUnknownNames) {
    Estadisticas::init();
    Estadisticas::addTo("wins");
    Estadisticas::addTo("days", 3);
    Estadisticas::addTo("perfects", 2);
    Estadisticas::addTo("perfects");
    EXPECT_EQ(Estadisticas::wins, 1);
    EXPECT_EQ(storedInt("wins"), 1);
    EXPECT_EQ(Estadisticas::days, 3);
    EXPECT_EQ(storedInt("days"), 3);
    EXPECT_EQ(Estadisticas::perfects, 3);
    EXPECT_EQ(storedInt("perfects"), 3);

    // Names are matched exactly, case included: "Wins" is as unknown as "bogus", and neither
    // creates a key nor changes a counter.
    Estadisticas::addTo("bogus", 5);
    Estadisticas::addTo("Wins", 5);
    Estadisticas::addTo("", 5);
    EXPECT_FALSE(store().existSO("bogus"));
    EXPECT_FALSE(store().existSO("Wins"));
    EXPECT_EQ(Estadisticas::wins, 1);
    EXPECT_EQ(Estadisticas::losses, 0);
    EXPECT_EQ(Estadisticas::tournamentWins, 0);
    EXPECT_EQ(Estadisticas::useless, 0);
    EXPECT_EQ(store().store().all().size(), 6u);

    // A wipe followed by init brings the counters back to 0 with the store.
    store().clearSO();
    Estadisticas::init();
    EXPECT_EQ(Estadisticas::wins, 0);
    EXPECT_EQ(Estadisticas::perfects, 0);
    EXPECT_EQ(storedInt("wins"), 0);
}

TEST_F(EstadisticasTest, NonNumericStoredCounterReadsZero) {
    store().saveSO("losses", std::string("many"));
    Estadisticas::init();
    EXPECT_EQ(Estadisticas::losses, 0);
    // Counting goes on from the 0 that the text was read as, so the store ends with the number 1.
    Estadisticas::addTo("losses");
    EXPECT_EQ(storedInt("losses"), 1);
}

}  // namespace
