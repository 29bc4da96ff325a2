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
    void SetUp() override { Tween::clearAll(); }
    void TearDown() override { Tween::clearAll(); }
    static void frames(int n) { testsupport::runFrames<Tween>(n); }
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

TEST(TweenEase, ElasticOvershootsThenSettles) {
    // The pop of a scale from 1.5 back to 1 over 0.6 s: change -0.5, amplitude the change.
    const double d = 0.6, c = -0.5, p = 0.3 * d;
    double maxF = 0;
    for (int i = 1; i < 100; ++i) maxF = std::max(maxF, ease::elasticOut(i / 100.0, d, c, p, c));
    EXPECT_GT(maxF, 1.2);  // the first swing goes well past the end value
    EXPECT_NEAR(ease::elasticOut(0.95, d, c, p, c), 1, 0.01);
    // Penner's form with s = p/4: 2^(-10t) sin((t d - p/4) 2pi / p) + 1.
    double t = 0.3;
    EXPECT_NEAR(ease::elasticOut(t, d, c, p, c),
                std::pow(2.0, -10 * t) * std::sin((t * d - p / 4) * 2 * M_PI / p) + 1, 1e-12);
    // A larger amplitude shifts the phase by asin(change / a).
    double a = 1.0, s = p / (2 * M_PI) * std::asin(0.5 / a);
    EXPECT_NEAR(ease::elasticOut(t, d, 0.5, p, a),
                a / 0.5 * std::pow(2.0, -10 * t) * std::sin((t * d - s) * 2 * M_PI / p) + 1, 1e-12);
}

TEST_F(TweenTest, DefaultCurveIsQuintOutOnTheGameClock) {
    obj->setX(100);
    Tween::to(obj, 1.0, {{"x", 200}});
    frames(30);  // half of the second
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
    frames(6);
    ASSERT_FALSE(weak.expired());
    frames(framesFor(0.2));
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenTest, KilledHandleAndClearAllStopEverything) {
    auto tw = Tween::to(obj, 1, {{"x", 100}});
    Tween::to(obj, 1, {{"y", 100}});
    tw->kill();
    EXPECT_TRUE(tw->finished());
    frames(30);
    EXPECT_EQ(obj->getX(), 0);
    EXPECT_GT(obj->getY(), 0);
    // clearAll from inside a completion must not disturb the walk.
    Tween::Options o;
    o.onComplete = [] { Tween::clearAll(); };
    Tween::to(obj, 0, {{"rotation", 90}}, o);
    frames(1);
    EXPECT_EQ(obj->getRotation(), 90);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

}  // namespace
