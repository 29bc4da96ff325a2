#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Clock.h"
#include "engine/Container.h"
#include "engine/Tween.h"

#include "TestSupport.h"

using namespace eng;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // Cleared before as well as after, because a tween left by another test would be counted by
    // runningCount().
    void SetUp() override { Tween::clearAll(); }
    void TearDown() override { Tween::clearAll(); }
    static void frames(int n) { testsupport::runFrames<Tween>(n); }
    // Rounds up to whole frames at 60 per second: 0.25 s gives 15. The small subtraction keeps a
    // product that lands a hair above a whole number from costing an extra frame.
    static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-9)); }

    testsupport::VirtualClock clock_;
    std::shared_ptr<Container> obj = std::make_shared<Container>();
};

struct CurveCase {
    const char* name;
    double (*f)(double);
};

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    const CurveCase cases[] = {{"linear", ease::linear},     {"quintOut", ease::quintOut},
                               {"quartIn", ease::quartIn},   {"backOut", ease::backOut},
                               {"backInOut", ease::backInOut}, {"expoInOut", ease::expoInOut}};
    for (auto& c : cases) {
        EXPECT_NEAR(c.f(0), 0, 1e-9) << c.name;
        EXPECT_NEAR(c.f(1), 1, 1e-9) << c.name;
    }
    // The elastic curve does not fit the table's signature: it also takes the duration, the
    // change, the period and the amplitude. The period 0.18 is 0.3 x 0.6.
    EXPECT_NEAR(ease::elasticOut(0, 0.6, 0.5, 0.18, 0.5), 0, 1e-12);
    EXPECT_NEAR(ease::elasticOut(1, 0.6, 0.5, 0.18, 0.5), 1, 1e-12);
}

TEST(TweenEase, KeyValuesInBetween) {
    EXPECT_NEAR(ease::quintOut(0.5), 1 - 1.0 / 32, 1e-12);  // (0.5 - 1)^5 + 1
    EXPECT_NEAR(ease::quartIn(0.5), 1.0 / 16, 1e-12);
    EXPECT_NEAR(ease::linear(0.3), 0.3, 1e-12);
    EXPECT_NEAR(ease::expoInOut(0.5), 0.5, 1e-12);
    EXPECT_NEAR(ease::backInOut(0.5), 0.5, 1e-12);
    // The back curves overshoot by about 10 %; in-out dips below 0 first.
    double maxOut = 0, minInOut = 1, maxInOut = 0;
    // Samples the curves at 1001 points, as the peaks do not lie at a round value of t.
    for (int i = 0; i <= 1000; ++i) {
        double t = i / 1000.0;
        maxOut = std::max(maxOut, ease::backOut(t));
        minInOut = std::min(minInOut, ease::backInOut(t));
        maxInOut = std::max(maxInOut, ease::backInOut(t));
    }
    EXPECT_NEAR(maxOut, 1.1, 0.005);
    EXPECT_LT(minInOut, -0.05);
    EXPECT_GT(maxInOut, 1.05);
}

TEST(TweenEase, ElasticAtKnownPoints) {
    // The pop of a scale from 1.5 back to 1 over 0.6 s: change -0.5, period 0.3 of the
    // duration, amplitude the change. That curve is 1 + 2^(-10t) sin((t - 0.075) 2pi / 0.3):
    // the sine is 1 at t = 0.15 and 0.45, -1 at t = 0.3, and sin(5pi/6) = 1/2 at t = 0.5.
    const double d = 0.6, c = -0.5, p = 0.3 * d;
    const std::pair<double, double> points[] = {
        {0.075, 1}, {0.15, 1 + 0.35355339}, {0.3, 0.875}, {0.45, 1 + 0.04419417}, {0.5, 1.015625}};
    for (auto [t, f] : points) EXPECT_NEAR(ease::elasticOut(t, d, c, p, c), f, 1e-8) << t;
    // The same curve whatever the duration, as the period follows it.
    EXPECT_NEAR(ease::elasticOut(0.3, 2.0, 1.0, 0.6, 1.0), 0.875, 1e-8);
    // An amplitude of twice the change shifts the phase by asin(1/2) = pi/6 and doubles
    // the swing: 1 + 2 x 2^(-10t) sin((t - 0.025) 2pi / 0.3), which is 2 at t = 0.1.
    EXPECT_NEAR(ease::elasticOut(0.1, d, 0.5, p, 1.0), 2, 1e-8);
    EXPECT_NEAR(ease::elasticOut(0.025, d, 0.5, p, 1.0), 1, 1e-8);
}

TEST_F(TweenTest, DefaultCurveIsQuintOutOnTheGameClock) {
    obj->setX(100);
    Tween::to(obj, 1.0, {{"x", 200}});
    frames(30);  // half of the second
    // At 0.5 s the curve is at 31/32, so x is 196.875. The expected value is computed from
    // Clock::now(), which ties the tween to the game's clock.
    EXPECT_NEAR(obj->getX(), 100 + 100 * ease::quintOut(Clock::now() / 1000.0), 1e-9);
    EXPECT_GT(obj->getX(), 190);
    frames(30);
    EXPECT_DOUBLE_EQ(obj->getX(), 200);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, EndValuesAreExactAndColourOffsetsTween) {
    obj->setScale(0.37);
    obj->setAlpha(0.2);
    Tween::Options o;
    o.ease = Ease::ElasticOut;
    Tween::to(obj, 0.25, {{"scaleX", 1.34}, {"scaleY", 0.8}, {"alpha", 1}, {"redOffset", 255}}, o);
    frames(framesFor(0.25));
    // Compared exactly and not within a tolerance: the last frame has to write the requested ends,
    // not a rounded result of the curve.
    EXPECT_EQ(obj->getScaleX(), 1.34);
    EXPECT_EQ(obj->getScaleY(), 0.8);
    EXPECT_EQ(obj->getAlpha(), 1);
    EXPECT_EQ(obj->getColorTransform().ro, 255);
    EXPECT_EQ(obj->getColorTransform().go, 0);
}

TEST_F(TweenTest, DelayReadsFromValuesWhenTheTweenStarts) {
    obj->setX(0);
    Tween::Options o;
    o.delay = 0.5;
    o.ease = Ease::Linear;
    Tween::to(obj, 0.5, {{"x", 100}}, o);
    frames(20);
    EXPECT_EQ(obj->getX(), 0);  // waiting
    obj->setX(50);               // moved during the delay: the tween starts from here
    frames(10 + 15);             // about 0.25 s into the run
    EXPECT_NEAR(obj->getX(), 50 + 50 * (45 * eng::Clock::FRAME_MS - 500) / 500, 1e-6);
    frames(15);
    EXPECT_EQ(obj->getX(), 100);
}

TEST_F(TweenTest, CompletionRunsAfterFinalValuesAndMayStartANewTween) {
    std::vector<std::string> log;
    Tween::Options second;
    second.ease = Ease::Linear;
    second.onComplete = [&] { log.push_back("second done"); };
    Tween::Options first;
    first.onComplete = [&] {
        log.push_back("first done x=" + std::to_string(static_cast<int>(obj->getX())));
        EXPECT_EQ(Tween::runningCount(), 0u);  // no longer counted as running
        // A new tween on the same target; killTweensOf here must not touch the old one.
        Tween::killTweensOf(obj.get());
        Tween::to(obj, 0.1, {{"x", 0}}, second);
        Tween::to(obj, 0, {{"rotation", 45}});
    };
    Tween::to(obj, 0.1, {{"x", 10}}, first);
    frames(framesFor(0.1));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "first done x=10");
    // Started inside updateAll: it runs from the next update, from x = 10.
    EXPECT_EQ(obj->getX(), 10);
    EXPECT_EQ(obj->getRotation(), 0);
    EXPECT_EQ(Tween::runningCount(), 2u);
    frames(1);
    EXPECT_EQ(obj->getRotation(), 45);
    frames(2);
    EXPECT_NEAR(obj->getX(), 10 - 10 * (3 * eng::Clock::FRAME_MS / 1000) / 0.1, 1e-6);
    frames(framesFor(0.1));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(obj->getX(), 0);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatTargetWithoutCompleting) {
    auto other = std::make_shared<Container>();
    int completed = 0;
    Tween::Options o;
    o.onComplete = [&] { ++completed; };
    Tween::to(obj, 1, {{"x", 100}}, o);
    Tween::to(obj, 1, {{"alpha", 0}}, o);
    Tween::to(other, 1, {{"x", 100}}, o);
    frames(6);
    double frozenX = obj->getX();
    Tween::killTweensOf(obj.get());
    EXPECT_EQ(Tween::runningCount(), 1u);
    // Long enough for the other target's tween to finish, so a single completion shows that the
    // two killed ones stayed silent.
    frames(60);
    EXPECT_EQ(obj->getX(), frozenX);
    EXPECT_EQ(other->getX(), 100);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweenKeepsItsTargetAliveUntilItEnds) {
    std::weak_ptr<Container> weak;
    {
        auto temp = std::make_shared<Container>();
        weak = temp;
        Tween::to(temp, 0.2, {{"y", 5}});
    }
    // The local pointer is gone, so the tween holds the last reference. Once it ends and is
    // dropped, the object has to go with it.
    frames(6);
    ASSERT_FALSE(weak.expired());
    frames(framesFor(0.2));
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenTest, KilledHandleAndClearAllStopEverything) {
    auto tw = Tween::to(obj, 1, {{"x", 100}});
    Tween::to(obj, 1, {{"y", 100}});
    // Killing through the handle stops this one tween; the y tween on the same target goes on.
    tw->kill();
    EXPECT_TRUE(tw->finished());
    frames(30);
    EXPECT_EQ(obj->getX(), 0);
    EXPECT_GT(obj->getY(), 0);
    // clearAll from inside a completion must not disturb the walk.
    Tween::Options o;
    // The y tween is still halfway, so clearAll() really removes a neighbour while the update is
    // walking the list.
    o.onComplete = [] { Tween::clearAll(); };
    Tween::to(obj, 0, {{"rotation", 90}}, o);
    frames(1);
    EXPECT_EQ(obj->getRotation(), 90);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

}  // namespace
