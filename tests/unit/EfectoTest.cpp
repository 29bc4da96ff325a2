/*
 * Checks the effects of Efecto frame by frame on bare display objects, with a virtual clock in
 * place of real time. Shakes and pushes are records in static lists, and the tests advance them by
 * calling Efecto::update(). Fades, scale pops and tints are tweens instead, so those tests let
 * time pass with frames() or settle(). Both kinds of state are shared by the whole program, so the
 * fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Container.h"
#include "engine/Random.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "game/presentation/Efecto.h"

#include "TestSupport.h"

using namespace eng;
using game::Efecto;

namespace {

class EfectoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept past the test: the stage registers itself as the current one.
        stageHolder() = std::make_shared<Stage>();
        // The fades size their cover from the stage, so the 2560 x 1440 expected further down is
        // twice these numbers.
        stageHolder()->setSize(1280, 720);
        Tween::clearAll();
        Efecto::resetForTests();
        // A fixed seed repeats the same jitter in each run, so a check such as farthest > 2 cannot
        // fail by chance.
        Random::seed(7);
    }
    // A test may end with records still in the lists, as AFinishedRecordDoesNotSkipTheNextOne
    // does, and they must not reach the next one.
    void TearDown() override {
        Tween::clearAll();
        Efecto::resetForTests();
    }
    static std::shared_ptr<Stage>& stageHolder() {
        static std::shared_ptr<Stage> s;
        return s;
    }
    static void frames(int n) { testsupport::runFrames<Tween>(n); }
    // Rounds up to whole frames at 60 a second and adds one, so that a tween of this length is
    // past its end: 0.25 s gives 15 + 1 = 16 frames.
    static void settle(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60)) + 1); }

    testsupport::VirtualClock clock_;
    std::shared_ptr<Container> obj = std::make_shared<Container>();
};

// Jitter goes both ways from the start, hence half the width as the bound: 20 / 2 = 10 on update
// 1, (20 - 18) / 2 = 1 on update 19. The 20th update restores the stored position, so the
// comparison there is exact.
TEST_F(EfectoTest, ShakeDecaysLinearlyAndEndsExactlyAtItsStart) {
    obj->setPosition(5, -3);
    Efecto::startShake(obj, 20, 20, 20);
    double farthest = 0;
    for (int k = 1; k <= 19; ++k) {
        Efecto::update();
        double half = (20.0 - (k - 1)) / 2;  // full amplitude first, then 1 less per frame
        EXPECT_LE(std::abs(obj->getX() - 5), half) << "update " << k;
        EXPECT_LE(std::abs(obj->getY() + 3), half) << "update " << k;
        farthest = std::max(farthest, std::abs(obj->getX() - 5));
    }
    EXPECT_LE(std::abs(obj->getX() - 5), 1);  // the 19th update: within 1
    EXPECT_GT(farthest, 2);                    // it did shake
    ASSERT_EQ(Efecto::shakes().size(), 1u);
    Efecto::update();
    EXPECT_EQ(obj->getX(), 5);
    EXPECT_EQ(obj->getY(), -3);
    EXPECT_TRUE(Efecto::shakes().empty());
}

// Here the jitter is centred on (0, 0) and not on the object's own place, and its width of 20 does
// not shrink, so each axis may reach 10 until the tenth update restores (100, 50).
TEST_F(EfectoTest, LockToZeroJittersAroundOriginAtFullAmplitudeThenReturns) {
    obj->setPosition(100, 50);
    Efecto::startShake(obj, 10, 20, 20, true);
    double lateFarthest = 0;
    for (int k = 1; k <= 9; ++k) {
        Efecto::update();
        EXPECT_LE(std::abs(obj->getX()), 10) << "update " << k;
        EXPECT_LE(std::abs(obj->getY()), 10) << "update " << k;
        if (k >= 5) lateFarthest = std::max({lateFarthest, std::abs(obj->getX()), std::abs(obj->getY())});
    }
    EXPECT_GT(lateFarthest, 4);  // a decaying shake would be within 3 by now
    Efecto::update();
    EXPECT_EQ(obj->getX(), 100);
    EXPECT_EQ(obj->getY(), 50);
}

TEST_F(EfectoTest, PushDecaysFromHudOriginAndReturnsAfter29Updates) {
    for (double offset : {10.0, -10.0}) {
        SCOPED_TRACE(offset);
        // The HUD origin is one shared value, not one per object, so it is cleared for the new hud
        // of each pass.
        Efecto::resetForTests();
        auto hud = std::make_shared<Container>();
        hud->setPosition(12, 30);
        Efecto::startPush(hud, offset, 0);
        // Follows the offset as it stands before each update. After 28 updates 10 x 0.9^28, about
        // 0.52, is left and the push is still listed; the 29th would leave about 0.47 and ends it.
        double o = offset;
        for (int k = 1; k <= 28; ++k) {
            Efecto::update();
            double dx = hud->getX() - 12, dy = hud->getY() - 30;
            // Between o and 2o from the origin; vertical jitter of up to o/2, same sign.
            EXPECT_GE(dx * (offset > 0 ? 1 : -1), std::abs(o) - 1e-9) << "update " << k;
            EXPECT_LT(dx * (offset > 0 ? 1 : -1), 2 * std::abs(o)) << "update " << k;
            EXPECT_GE(dy * (offset > 0 ? 1 : -1), 0) << "update " << k;
            EXPECT_LT(std::abs(dy), std::abs(o) / 2 + 1e-9) << "update " << k;
            o *= 0.9;
        }
        ASSERT_EQ(Efecto::pushes().size(), 1u);
        Efecto::update();
        EXPECT_EQ(hud->getX(), 12);
        EXPECT_EQ(hud->getY(), 30);
        EXPECT_TRUE(Efecto::pushes().empty());
    }
}

TEST_F(EfectoTest, LaterPushesReturnToTheFirstRecordedOrigin) {
    obj->setPosition(0, 100);
    Efecto::startPush(obj, 10, 0);
    for (int i = 0; i < 3; ++i) Efecto::update();
    Efecto::startPush(obj, -10, 0);  // starts while displaced
    ASSERT_TRUE(Efecto::hudOrigin());
    EXPECT_EQ(Efecto::hudOrigin()->x, 0);
    EXPECT_EQ(Efecto::hudOrigin()->y, 100);
    // 40 updates outlast both pushes, as one of 10 takes 29. Had the second push taken its
    // displaced start as the origin, obj would come to rest there.
    for (int i = 0; i < 40; ++i) Efecto::update();
    EXPECT_EQ(obj->getX(), 0);
    EXPECT_EQ(obj->getY(), 100);
}

// The records of a end in the same pass that must advance those of b. Removing an entry moves the
// next one into its place, where a loop that stepped on regardless would miss it. The values 19
// (20 - 1) and 9 (10 x 0.9) prove that b had its turn.
TEST_F(EfectoTest, AFinishedRecordDoesNotSkipTheNextOne) {
    auto a = std::make_shared<Container>();
    auto b = std::make_shared<Container>();
    Efecto::startShake(a, 1, 20, 20);
    Efecto::startShake(b, 20, 20, 20);
    Efecto::startPush(a, 0.5, 0);  // 0.45 after one update: finishes at once
    Efecto::startPush(b, 10, 0);
    Efecto::update();
    ASSERT_EQ(Efecto::shakes().size(), 1u);
    EXPECT_EQ(Efecto::shakes()[0].t, b);
    EXPECT_EQ(Efecto::shakes()[0].d, 19);
    ASSERT_EQ(Efecto::pushes().size(), 1u);
    EXPECT_EQ(Efecto::pushes()[0].t, b);
    EXPECT_DOUBLE_EQ(Efecto::pushes()[0].oX, 9);
}

TEST_F(EfectoTest, FadeCoversTheScreenInTheTargetsUnitsAndCleansUp) {
    struct Case {
        bool out;
        double startAlpha, endAlpha;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 1, 0}}) {
        SCOPED_TRACE(c.out);
        auto parent = std::make_shared<Container>();
        parent->setScale(2);
        auto target = std::make_shared<Container>();
        target->setScale(0.5);
        target->setPosition(300, 200);
        parent->addChild(target);
        // With a child already present, the cover has to land on top of it at index 1, and the
        // count must fall back to 1 afterwards.
        target->addChild(std::make_shared<Container>());

        std::vector<std::string> log;
        std::shared_ptr<Shape> cover;
        // The lambda takes cover by reference, and cover is filled in only after fade() returns,
        // so the callback relies on running in a later frame.
        Efecto::fade(target, c.out, 0x336699, 0.3, [&] {
            log.push_back("callback");
            EXPECT_EQ(cover->getAlpha(), c.endAlpha);
            EXPECT_EQ(cover->getParent(), nullptr);
            EXPECT_EQ(target->numChildren(), 1u);
        });
        ASSERT_EQ(target->numChildren(), 2u);
        cover = std::dynamic_pointer_cast<Shape>(target->getChildAt(1));
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->getAlpha(), c.startAlpha);
        EXPECT_FALSE(cover->isTouchEnabled());
        // Global scale 1 here: twice the 1280 x 720 stage, centred on the target.
        Rect r = cover->getBounds(target.get());
        EXPECT_DOUBLE_EQ(r.w, 2560);
        EXPECT_DOUBLE_EQ(r.h, 1440);
        EXPECT_DOUBLE_EQ(r.cx(), 0);
        EXPECT_DOUBLE_EQ(r.cy(), 0);
        auto fill = cover->data()->paths.at(0).fill.color;
        EXPECT_DOUBLE_EQ(fill.r, 0x33 / 255.0);
        EXPECT_DOUBLE_EQ(fill.g, 0x66 / 255.0);
        EXPECT_DOUBLE_EQ(fill.b, 0x99 / 255.0);

        frames(9);  // about half way, on the quintic ease-out
        EXPECT_EQ(cover->getParent(), target.get());
        // Quintic ease-out is 1 - (1 - t)^5. At t = 0.5 it has gone 0.96875 of the way, so alpha
        // is near 0.97 fading in and 0.03 fading out.
        const double halfWay = 9 * eng::Clock::FRAME_MS / 300;
        EXPECT_NEAR(cover->getAlpha(), c.startAlpha + (c.endAlpha - c.startAlpha) * (1 - std::pow(1 - halfWay, 5)),
                    1e-9);
        EXPECT_TRUE(log.empty());
        settle(0.3);
        EXPECT_EQ(log, (std::vector<std::string>{"callback"}));
    }
}

// Each axis is divided by its own scale: 2560 / 4 = 640 wide, 1440 / 0.5 = 2880 high. The cover
// must also go when no callback is given.
TEST_F(EfectoTest, FadeSizeFollowsTheTargetsGlobalScale) {
    auto target = std::make_shared<Container>();
    target->setScaleX(4);
    target->setScaleY(0.5);
    Efecto::fadeOut(target);
    Rect r = target->getChildAt(0)->localBounds();
    EXPECT_DOUBLE_EQ(r.w, 2 * 1280 / 4.0);
    EXPECT_DOUBLE_EQ(r.h, 2 * 720 / 0.5);
    settle(1);
    EXPECT_EQ(target->numChildren(), 0u);
}

// A second scale of 0 means the same as the first, so 1.34 with 0 ends at 1.34 on both axes. The
// zero scale must be set before show() returns, or the object would be drawn once at its old size.
TEST_F(EfectoTest, ShowGrowsToItsScalesFromNothing) {
    struct Case {
        double sx, sy, wantX, wantY;
    };
    for (const Case& c : {Case{1.34, 0, 1.34, 1.34}, Case{1, 0, 1, 1}, Case{1.2, 0.7, 1.2, 0.7}}) {
        SCOPED_TRACE(c.sx);
        obj->setScale(0.5);
        obj->setVisible(false);
        Efecto::show(obj, c.sx, c.sy);
        EXPECT_TRUE(obj->isVisible());
        EXPECT_EQ(obj->getScaleX(), 0);
        EXPECT_EQ(obj->getScaleY(), 0);
        settle(0.1);
        EXPECT_EQ(obj->getScaleX(), c.wantX);
        EXPECT_EQ(obj->getScaleY(), c.wantY);
    }
    Efecto::show(obj);  // the defaults
    settle(0.1);
    EXPECT_EQ(obj->getScaleX(), 1);
    EXPECT_EQ(obj->getScaleY(), 1);
}

TEST_F(EfectoTest, HideShrinksThenTurnsInvisibleUnlessShownAgain) {
    obj->setScale(1.14);
    Efecto::hide(obj);
    frames(10);
    EXPECT_TRUE(obj->isVisible());
    EXPECT_LT(obj->getScaleX(), 1.14);
    settle(0.25);
    EXPECT_EQ(obj->getScaleX(), 0);
    EXPECT_EQ(obj->getScaleY(), 0);
    EXPECT_FALSE(obj->isVisible());

    // Shown while still shrinking: the hide must not finish later and hide it again.
    obj->setScale(1);
    obj->setVisible(true);
    Efecto::hide(obj);
    frames(3);
    Efecto::show(obj, 1.14);
    // These 31 frames are more than the 26 within which the first hide had finished, so a hide
    // that was still running would end here and be noticed.
    settle(0.5);
    EXPECT_TRUE(obj->isVisible());
    EXPECT_EQ(obj->getScaleX(), 1.14);
}

TEST_F(EfectoTest, JumpStretchesThenWobblesBackToRest) {
    obj->setScale(1.69);
    Efecto::jump(obj, 1.69);
    EXPECT_DOUBLE_EQ(obj->getScaleX(), 1.1);
    EXPECT_DOUBLE_EQ(obj->getScaleY(), 1.5);
    std::vector<double> xs;
    for (int i = 0; i < 36; ++i) {
        frames(1);
        xs.push_back(obj->getScaleX());
    }
    auto peak = std::max_element(xs.begin(), xs.end());
    EXPECT_GT(*peak, 1.69 + 0.1);                          // elastic: swings past the rest
    // Searching from the peak onwards makes the order count: the dip has to follow the overshoot.
    EXPECT_LT(*std::min_element(peak, xs.end()), 1.69);  // then back below it
    settle(0.6);
    EXPECT_EQ(obj->getScaleX(), 1.69);
    EXPECT_EQ(obj->getScaleY(), 1.69);
}

// The argument gives the size and the object keeps its sign, so jump(obj, 1) rests at -1. Reaching
// 0 or more in between would show it the wrong way round.
TEST_F(EfectoTest, AMirroredTargetPopsAndRestsMirrored) {
    obj->setScaleX(-1);
    Efecto::jump(obj, 1);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_LT(obj->getScaleX(), 0) << "frame " << i;
    }
    settle(0.6);
    EXPECT_EQ(obj->getScaleX(), -1);
    EXPECT_EQ(obj->getScaleY(), 1);
}

// The first call must note 0.8 before it sets 1.1 by 1.5. If the later calls took the half-settled
// scale as the rest, repeated pops would drift away from it.
TEST_F(EfectoTest, JumpRememberScaleAlwaysSettlesAtTheFirstSeenScale) {
    obj->setScale(0.8);
    Efecto::jumpRememberScale(obj);
    EXPECT_DOUBLE_EQ(obj->getScaleX(), 1.1);
    EXPECT_DOUBLE_EQ(obj->getScaleY(), 1.5);
    frames(4);
    Efecto::jumpRememberScale(obj);  // mid-pop: the current scales are not the rest
    frames(7);
    Efecto::jumpRememberScale(obj);
    settle(0.6);
    EXPECT_EQ(obj->getScaleX(), 0.8);
    EXPECT_EQ(obj->getScaleY(), 0.8);
    // Remembered for good: a later call from another scale still comes home to 0.8.
    obj->setScale(2);
    Efecto::jumpRememberScale(obj, 0.3);
    settle(0.3);
    EXPECT_EQ(obj->getScaleX(), 0.8);
    EXPECT_EQ(obj->getScaleY(), 0.8);
}

// restScale() is asked three frames into the shrink, so hide() must have noted the scale
// beforehand, with the sign of each axis.
TEST_F(EfectoTest, TheRestScaleIsTheOneBeforeAnyPopEvenMidHide) {
    obj->setScaleX(-0.7);
    obj->setScaleY(0.7);
    Efecto::hide(obj);
    frames(3);  // shrinking
    eng::Point rest = Efecto::restScale(obj);
    EXPECT_EQ(rest.x, -0.7);
    EXPECT_EQ(rest.y, 0.7);
    Efecto::show(obj, rest.x, rest.y);
    frames(2);
    Efecto::jumpRememberScale(obj);  // still growing, mirrored
    settle(0.6);
    EXPECT_EQ(obj->getScaleX(), -0.7);
    EXPECT_EQ(obj->getScaleY(), 0.7);
}

// Six frames lead up to 255 and six back to 0, so frame 9 is on the way down. The alpha offset and
// red multiplier are set first to show that the flash leaves them alone.
TEST_F(EfectoTest, TintFlashesColourOffsetsToWhiteAndBack) {
    obj->colorTransform().ao = 7;
    obj->colorTransform().rm = 0.5;
    Efecto::efectoTint(obj);
    frames(6);  // 0.1 s
    EXPECT_EQ(obj->getColorTransform().ro, 255);
    EXPECT_EQ(obj->getColorTransform().go, 255);
    EXPECT_EQ(obj->getColorTransform().bo, 255);
    frames(3);
    EXPECT_GT(obj->getColorTransform().ro, 0);
    EXPECT_LT(obj->getColorTransform().ro, 255);
    frames(3);
    EXPECT_EQ(obj->getColorTransform().ro, 0);
    EXPECT_EQ(obj->getColorTransform().go, 0);
    EXPECT_EQ(obj->getColorTransform().bo, 0);
    EXPECT_EQ(obj->getColorTransform().ao, 7);
    EXPECT_EQ(obj->getColorTransform().rm, 0.5);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

}  // namespace
