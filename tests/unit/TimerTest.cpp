#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Timer.h"

#include "TestSupport.h"

using namespace eng;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Timer::clearAll(); }
    void TearDown() override { Timer::clearAll(); }
    static void frames(int n) { testsupport::runFrames<Timer>(n); }
    static int frame() { return static_cast<int>(Clock::frameCount()); }

    testsupport::VirtualClock clock_;
};

TEST_F(TimerTest, OneShotFiresOnceOnItsDueFrame) {
    std::vector<int> at;
    auto t = Timer::create(100, 1, [&] { at.push_back(frame()); });
    frames(10);
    EXPECT_TRUE(at.empty());  // not started yet
    t->start();
    frames(60);
    EXPECT_EQ(at, (std::vector<int>{16}));  // six frames of 16.7 ms after the start
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 1);
}

TEST_F(TimerTest, RepeatCountAndForever) {
    int three = 0, forever = 0;
    auto a = Timer::create(50, 3, [&] { ++three; });
    auto b = Timer::create(50, 0, [&] { ++forever; });
    a->start();
    b->start();
    frames(60);  // 1 s: 20 periods
    EXPECT_EQ(three, 3);
    EXPECT_EQ(a->currentCount(), 3);
    EXPECT_FALSE(a->running());
    EXPECT_EQ(forever, 20);
    EXPECT_TRUE(b->running());
    b->reset();
    EXPECT_EQ(b->currentCount(), 0);
    frames(60);
    EXPECT_EQ(forever, 20);
}

TEST_F(TimerTest, ChangedPeriodCountsFromTheLastFiring) {
    std::vector<int> at;
    auto t = Timer::create(500, 0, [&] { at.push_back(frame()); });
    t->start();
    frames(6);          // 100 ms after the start, before the first firing
    t->setDelay(200);   // so: start + 200 ms
    frames(29);         // fires at 200 and 400 ms
    EXPECT_EQ(at, (std::vector<int>{12, 24}));
    t->setDelay(1000);  // last firing 400 ms: next at 1400 ms
    frames(90);
    EXPECT_EQ(at, (std::vector<int>{12, 24, 84}));
}

TEST_F(TimerTest, CallbacksMayStopCreateAndDropTimers) {
    std::vector<std::string> log;
    TimerPtr first, second, late, dropped;
    first = Timer::create(100, 0, [&] {
        log.push_back("first");
        second->stop();  // due in the same frame, stopped before it fires
        first->stop();   // its own stop, inside its callback
        late = Timer::create(0, 1, [&] { log.push_back("late"); });
        late->start();   // due at once, but fires from the next update
        dropped.reset();
    });
    second = Timer::create(100, 0, [&] { log.push_back("second"); });
    dropped = Timer::create(100, 0, [&] { log.push_back("dropped"); });
    first->start();
    second->start();
    dropped->start();
    frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    frames(30);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimerTest, DueTimersFireInDueOrderAndDestroyedOnesStop) {
    std::vector<std::string> log;
    auto slow = Timer::create(90, 1, [&] { log.push_back("90"); });
    auto fast = Timer::create(60, 1, [&] { log.push_back("60"); });
    auto gone = Timer::create(70, 1, [&] { log.push_back("gone"); });
    slow->start();
    fast->start();
    gone->start();
    gone.reset();
    for (int i = 0; i < 6; ++i) Clock::advanceFrame();
    Timer::updateAll();  // all three due by 100 ms, handled in one call
    EXPECT_EQ(log, (std::vector<std::string>{"60", "90"}));
}

TEST_F(TimerTest, AfterKeepsItselfAliveUntilItFiresOrIsStopped) {
    int fired = 0;
    Timer::after(50, [&] { ++fired; });  // handle dropped at once
    frames(10);
    EXPECT_EQ(fired, 1);
    std::weak_ptr<Timer> weak;
    {
        auto t = Timer::after(50, [&] { ++fired; });
        weak = t;
        t->stop();
    }
    EXPECT_TRUE(weak.expired());
    frames(10);
    EXPECT_EQ(fired, 1);
}

}  // namespace
