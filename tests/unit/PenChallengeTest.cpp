/*
 * Plays the pen-clicking game through simulated keys and touches, frame by frame, and checks the
 * screen's public state, the clips and texts it shows and the times it stores. A run is a chain of
 * press and release pairs: the first press fixes the pen, releases are counted, and the release
 * that reaches the pen's count stops the clock. Best times outlive the screen, so several tests
 * call open() again to start a fresh run against the times saved earlier.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/TextField.h"
#include "game/screens/PenChallenge.h"
#include "game/shell/Tessal.h"

#include "MiniGameFixture.h"

namespace {

using game::PenChallenge;

class PenChallengeTest : public minigamefixture::MiniGameFixture<PenChallenge> {
protected:
    PenChallenge& pen() { return *screen_; }
    std::string text(const char* path) {
        // A missing field yields a marker text, so a wrong path shows up as a failed comparison
        // instead of a null dereference.
        auto t = screen_->_asset->get<eng::TextField>(path);
        return t ? t->getText() : "<none>";
    }
    eng::MovieClipPtr clip(const char* path) { return screen_->_asset->get<eng::MovieClip>(path); }
    static std::string seconds(double t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f s", t);
        return buf;
    }
    // n clicks, each a press held for one frame and a release followed by `gap` frames.
    void click(int n, int gap = 1) {
        for (int i = 0; i < n; ++i) {
            key(true);
            // The press is held over a frame before its release, so one click takes 1 + gap
            // frames: two with the default gap.
            frame();
            key(false);
            frames(gap);
        }
    }
};

TEST_F(PenChallengeTest, PenSelectionWrapsAndIsRefusedAfterTheFirstPress) {
    // The count is 15 times the pen's position. The screen opens on pen 0 with 15, so the first
    // call gives 30 and the fifth wraps back to 15.
    const int tops[] = {30, 45, 60, 75, 15};
    for (int i = 0; i < 5; ++i) {
        pen().onLapicero();
        EXPECT_EQ(pen().currentPen, (i + 1) % 5);
        EXPECT_EQ(pen().countTop, tops[i]);
        // Clip frames count from 1 and pens from 0.
        EXPECT_EQ(clip("mano.click.body")->currentFrame(), pen().currentPen + 1);
        EXPECT_EQ(clip("hud.pen.body")->currentFrame(), pen().currentPen + 1);
    }
    // This sixth call still works and moves from pen 0 to pen 1. The press that follows locks the
    // choice, so the next call must leave pen 1 and its count of 30.
    pen().onLapicero();
    key(true);
    frame();
    pen().onLapicero();
    EXPECT_EQ(pen().currentPen, 1);
    EXPECT_EQ(pen().countTop, 30);
}

TEST_F(PenChallengeTest, ATouchOnTheTablePressesAndATapOnTheRackPicksAPen) {
    auto rack = screen_->_asset->getDescendant("mesa.lapiceros");
    ASSERT_TRUE(rack);
    frames(60);  // the opening zoom settles
    // Bounds are read after the zoom, because a position taken earlier would no longer lie over
    // the rack when the touch arrives.
    eng::Rect r = rack->getBounds();
    stage_->touchBegin(1, {r.cx(), r.cy()});
    frame();
    stage_->touchEnd(1, {r.cx(), r.cy()});
    EXPECT_EQ(pen().currentPen, 1);
    // Choosing a pen must not start the clock, or the run would be timed from the choice.
    EXPECT_FALSE(pen().startTime);
    // The table under the card of times, then the phone-free sky on the right.
    for (eng::Point p : {eng::Point{900, 700}, eng::Point{1000, 200}}) {
        stage_->touchBegin(2, p);
        frame();
        stage_->touchEnd(2, p);
        frame();
    }
    EXPECT_TRUE(pen().startTime);
    EXPECT_EQ(pen().countClick, 2);
}

TEST_F(PenChallengeTest, ARunEndsOnTheReleaseThatReachesThePensCount) {
    // The first and last pens cover the shortest and the longest run.
    for (auto [choice, count] : {std::pair{0, 15}, {4, 75}}) {
        SCOPED_TRACE("pen " + std::to_string(choice + 1));
        open();
        while (pen().currentPen != choice) pen().onLapicero();
        // Stops one release short, so the press and the release of the last click can be checked
        // apart.
        click(count - 1);
        key(true);
        frame();
        EXPECT_FALSE(pen().finished) << "a press alone never finishes";
        EXPECT_EQ(pen().countClick, count - 1);
        key(false);
        frame();
        EXPECT_TRUE(pen().finished);
        EXPECT_EQ(pen().countClick, count);
        EXPECT_EQ(clip("mano.click")->currentLabel(), "clickRoto");
        click(3);
        EXPECT_EQ(pen().countClick, count) << "taps after the end do nothing";
    }
}

TEST_F(PenChallengeTest, AnEqualTimeIsARecordAndASlowerOneKeepsTheBest) {
    struct Run {
        int gap;  // frames between clicks
        bool record;
    };
    // A click takes gap + 1 frames, so the runs go at three, three, five and two frames a click.
    // The first is a record for want of an earlier time, the second ties it, the third is slower
    // and the last is faster.
    const Run runs[] = {{2, true}, {2, true}, {4, false}, {1, true}};
    std::optional<double> best;
    for (auto& r : runs) {
        open();
        click(15, r.gap);
        ASSERT_TRUE(pen().finished);
        ASSERT_TRUE(pen().time);
        double t = *pen().time;
        // The record clip rests on frame 1 and moves past it when the record is announced.
        EXPECT_EQ(clip("newRecord")->currentFrame() > 1, r.record) << t;
        if (r.record) best = t;
        EXPECT_EQ(PenChallenge::storedTime(0), best);
        EXPECT_EQ(text("mesa.yourTime"), seconds(t));
        EXPECT_EQ(text("mesa.bestTime"), seconds(*best));
    }
    EXPECT_FALSE(PenChallenge::storedTime(1)) << "each pen keeps its own";
}

TEST_F(PenChallengeTest, TheBoardGetsTheBestInWholeMilliseconds) {
    struct Case {
        double run;
        long long posted;
        bool record;
    };
    // One pen, run after run: a slower run posts the kept best again.
    const Case cases[] = {{0.967, 967, true}, {1.5, 967, false}, {0.29, 290, true}, {2.0005, 290, false}};
    for (auto& c : cases) {
        auto out = PenChallenge::recordTime(3, c.run);
        EXPECT_EQ(out.posted, c.posted) << c.run;
        EXPECT_EQ(out.record, c.record) << c.run;
    }
    // The store keeps seconds, while the posted figure is in milliseconds: 0.29 here against 290
    // above.
    EXPECT_EQ(PenChallenge::storedTime(3), 0.29);
}

TEST_F(PenChallengeTest, TheBestTimeShownFollowsThePen) {
    // Times are saved before open() so that the new screen finds them.
    game::Tessal::getInstance().saveSO("bestTime0", 4.25);
    game::Tessal::getInstance().saveSO("bestTime2", 9.5);
    open();
    // A pen without a stored time shows an empty text. The sixth entry is pen 0 again, after the
    // choice has wrapped.
    const char* shown[] = {"4.250 s", "", "9.500 s", "", "", "4.250 s"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(text("mesa.bestTime"), shown[i]) << "pen " << pen().currentPen + 1;
        pen().onLapicero();
    }
}

TEST_F(PenChallengeTest, TheEnergyBarEmptiesTowardsTheCount) {
    auto bar = screen_->_asset->getDescendant("hud.barra.energia");
    ASSERT_TRUE(bar);
    frame();
    // The width is measured in the parent's space, which keeps the stage zoom out of the figure.
    double full = bar->getBounds(bar->getParent()).w;
    EXPECT_NEAR(full, 301.55, 0.01);
    click(5);
    // Five of 15 clicks leave ten fifteenths of the bar, about 201 of 301.55.
    EXPECT_NEAR(bar->getBounds(bar->getParent()).w, full * 10 / 15, 0.01);
    click(10);
    EXPECT_NEAR(bar->getBounds(bar->getParent()).w, 0, 0.01);
}

}  // namespace
