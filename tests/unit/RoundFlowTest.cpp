/*
 * Plays rounds of a match frame by frame and checks the timing of the path from the count-in
 * (Ready) through the exchange (GamePlay) to the knock-out (EndFight) and on to the next round or
 * the end of the match. The tests read the level's current state and its schedule directly, and
 * measure against the engine clock. A state can be replaced during a frame, so tests that go on
 * reading one hold a shared pointer to it. Pausing is checked along the same path: the schedule
 * waits while the pause flag is set, and the knock-out refuses a pause until its pose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Clock.h"
#include "game/levels/InputManager.h"
#include "game/levels/Level.h"
#include "game/levels/states/EndFight.h"
#include "game/levels/states/Ready.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"

#include "LevelFixture.h"

namespace {

using game::Level;
using levelfixture::players;
using RoundFlowTest = levelfixture::MatchFixture<>;

// A step due at time T runs on the first frame past T, so the checks allow it to be late by up to
// this much.
constexpr double FRAME = eng::Clock::FRAME_MS;

// The elapsed schedule time, since the count-in began, of each action as it ran.
struct ScheduleRun {
    // Both lists grow together: the same index in each is the same action.
    std::vector<double> elapsed;
    // The engine's frame number tells whether two actions ran on neighbouring frames, without
    // comparing times.
    std::vector<std::uint64_t> frame;
};

class IntroTest : public RoundFlowTest {
protected:
    // Null as soon as the level has moved on to another state, so callers test it or take it while
    // the intro is sure to be running.
    game::Ready* ready() { return dynamic_cast<game::Ready*>(level_->_currentState.get()); }
    // Frames until the count-in schedule exists.
    void toCountIn() {
        ASSERT_GT(framesUntil([this] { return ready() && ready()->firstTimeFix; }), 0);
        ASSERT_EQ(ready()->_timerActions.size(), 9u);
    }
    // Runs to the exchange, noting each action as it leaves the schedule.
    ScheduleRun runSchedule() {
        ScheduleRun r;
        // The last action replaces the level's state with the exchange. Without this reference the
        // intro could be destroyed in that frame, and the reads through the raw pointer below
        // would touch freed memory.
        auto keep = level_->_currentState;
        auto* intro = ready();
        size_t left = intro->_timerActions.size();
        // The cap of 20 recorded actions stops the loop if the schedule grows instead of running
        // out.
        while (state() == "Ready" && r.elapsed.size() < 20) {
            frame();
            size_t now = intro->_timerActions.size();
            EXPECT_LE(left - now, 1u) << "two actions in one frame";
            // An action leaves the schedule when it runs, so a smaller size marks the frame on
            // which it ran.
            if (now < left) {
                r.elapsed.push_back(eng::Clock::now() - intro->_startTime);
                r.frame.push_back(eng::Clock::frameCount());
            }
            left = now;
        }
        return r;
    }
};

TEST_F(IntroTest, CountInRunsOneActionPerFrameAndThenTheExchange) {
    open(players(false, false));
    toCountIn();
    EXPECT_TRUE(clip("carteles")->isVisible());
    // Times in milliseconds since the count-in began. Three actions share 1600 and three share
    // 2200, which is where running one per frame shows.
    const double due[] = {100, 300, 1600, 1600, 1600, 2200, 2200, 2200, 2400};
    auto keep = level_->_currentState;
    ScheduleRun r = runSchedule();
    ASSERT_EQ(r.elapsed.size(), 9u);
    EXPECT_EQ(state(), "GamePlay") << "the last action starts the exchange";
    // Actions 2, 3 and 4 are due at 1600: action 2 must run within one frame after that, and 3 and
    // 4 on the two frames that follow, though they are late by then.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_GT(r.elapsed[i], due[i]) << "action " << i;
        // The first of a group runs on the first frame past its time, the rest follow frame by frame.
        bool first = i == 0 || due[i] != due[i - 1];
        if (first) EXPECT_LE(r.elapsed[i], due[i] + FRAME + 1e-6) << "action " << i;
        else EXPECT_EQ(r.frame[i], r.frame[i - 1] + 1) << "action " << i;
    }
}

TEST_F(IntroTest, MessagesAndShakeOfTheCountIn) {
    open(players(false, false));
    toCountIn();
    auto msg = clip("carteles");
    EXPECT_EQ(msg->getAlpha(), 0);
    frames(24);  // 0.4 s: the round's title is growing in
    EXPECT_GT(msg->getAlpha(), 0);
    EXPECT_EQ(msg->currentLabel(), "firstRound");
    ASSERT_GT(framesUntil([&] { return msg->currentLabel() == "fight"; }), 0);
    frames(2);
    // Other shakes may be in the list, so the count takes only those on the level itself, one unit
    // each way and not locked to zero.
    int shakes = 0;
    for (const auto& s : game::Efecto::shakes())
        if (s.t.get() == level_.get() && s.sX == 1 && s.sY == 1 && !s.lockToZero) ++shakes;
    EXPECT_EQ(shakes, 1) << "the match shakes 20 frames by 20 when the fight is called";
}

TEST_F(IntroTest, TitleOfEachRound) {
    struct Case {
        int cantLeft, cantRight;
        const char* message;
    };
    // The title follows the rounds won by both sides together: none gives the first, one the
    // second whichever side won it, and one each the final.
    const Case cases[] = {{0, 0, "firstRound"}, {1, 0, "secondRound"}, {0, 1, "secondRound"}, {1, 1, "finalRound"}};
    for (const auto& c : cases) {
        open(players(false, false));
        // The wins are set before the count-in begins, so that they are in place when the title is
        // chosen.
        level_->cantLeft = c.cantLeft;
        level_->cantRight = c.cantRight;
        toCountIn();
        auto msg = clip("carteles");
        // The sign is parked on an unrelated label, so the expected title can't be a leftover from
        // before the count-in.
        msg->gotoAndStop("KO");
        frames(24);
        EXPECT_EQ(msg->currentLabel(), c.message);
    }
}

TEST_F(IntroTest, AfterAPauseTheDueActionsRunOnePerFrame) {
    open(players(false, false));
    toCountIn();
    auto keep = level_->_currentState;
    // At 500 ms the actions due at 100 and 300 have run, and 9 - 2 = 7 remain.
    frames(30);  // half a second in: the first two actions have run
    ASSERT_EQ(ready()->_timerActions.size(), 7u);
    auto& pause = game::PauseManager::getInstance();
    pause.pause = true;
    int timer = level_->_timer;
    // The clock passes the last due time, 2400 ms, while the pause holds the schedule, so the
    // remaining actions are overdue at once when it lifts.
    frames(300);  // 5 s frozen
    EXPECT_EQ(level_->_timer, timer);
    EXPECT_EQ(ready()->_timerActions.size(), 7u);
    EXPECT_EQ(state(), "Ready");
    pause.pause = false;
    // All seven fell due during the pause: one per frame, then the exchange.
    ScheduleRun r = runSchedule();
    ASSERT_EQ(r.elapsed.size(), 7u);
    for (size_t i = 1; i < r.frame.size(); ++i) EXPECT_EQ(r.frame[i], r.frame[i - 1] + 1);
    EXPECT_EQ(state(), "GamePlay");
}

// Counts the ends of the match instead of carrying them out: the base method isn't called, so the
// level stays in its last state and can be inspected.
class CountingLevel : public Level {
public:
    using Level::Level;
    void endMatch() override {
        ++ends;
        // Records whether the finish had already reached its pose, the point from which pausing is
        // allowed, when the match was ended.
        endedAtPose = _currentState && _currentState->allowPause;
    }
    int ends = 0;
    bool endedAtPose = false;
};

class FinishTest : public levelfixture::MatchFixture<CountingLevel> {
protected:
    game::EndFight* finish() { return dynamic_cast<game::EndFight*>(level_->_currentState.get()); }
    // Knocks out a side and measures, from that moment, the pose step and the next intro.
    struct Times {
        // Milliseconds from the start of the finish; -1 stands for a step that didn't come within
        // the frame limit.
        double pose = -1, next = -1;
    };
    Times knockOut(bool leftWins, int limit = 400) {
        Times t;
        EXPECT_GT(framesUntil([this] { return state() == "GamePlay"; }), 0);
        // The first argument names the side that is hurt, true for the left, hence the negation: a
        // win for the left is damage to the right. The amount is enough to knock out from full
        // health.
        level_->addDamage(!leftWins, Level::HEALTH_START_L);
        // The next intro replaces this state while the loop still reads it, so it is kept alive
        // until the times are returned.
        auto keep = level_->_currentState;
        auto* end = finish();
        EXPECT_TRUE(end);
        if (!end) return t;
        EXPECT_FALSE(end->allowPause);
        double start = end->_startTime;
        // Stops at the next intro or at the limit. The default of 400 frames is more than six
        // seconds, past the four at which the next round is due.
        for (int i = 0; i < limit && t.next < 0; ++i) {
            frame();
            // The first frame on which pausing is allowed again marks the pose; the check for a
            // negative value keeps later frames from moving it.
            if (t.pose < 0 && end->allowPause) t.pose = eng::Clock::now() - start;
            if (state() == "Ready") t.next = eng::Clock::now() - start;
        }
        return t;
    }
};

TEST_F(FinishTest, PoseAtTwoAndAHalfSecondsNextRoundAtFour) {
    open(players(false, false));
    // Taken before the knock-out: the same two thumbs are checked again once the next intro is up.
    auto winner = level_->dedoIzq();
    auto loser = level_->dedoDer();
    Times t = knockOut(true);
    EXPECT_GT(t.pose, 2500);
    EXPECT_LE(t.pose, 2500 + FRAME + 1e-6);
    EXPECT_GT(t.next, 4000);
    EXPECT_LE(t.next, 4000 + FRAME + 1e-6);
    EXPECT_EQ(level_->ends, 0);
    EXPECT_EQ(level_->cantLeft, 1);
    // The new intro dressed the thumbs again.
    EXPECT_EQ(winner->currentLabel(), "Idle");
    EXPECT_EQ(loser->currentLabel(), "Idle");
    EXPECT_DOUBLE_EQ(level_->healthRight, Level::HEALTH_START_R);
}

TEST_F(FinishTest, KnockOutSequenceThenPoses) {
    open(players(false, false));
    ASSERT_GT(framesUntil([this] { return state() == "GamePlay"; }), 0);
    level_->addDamage(false, Level::HEALTH_START_L);
    auto keep = level_->_currentState;
    auto* end = finish();
    ASSERT_TRUE(end);
    ASSERT_EQ(end->ganador, level_->dedoIzq());
    EXPECT_TRUE(level_->stopHands);
    // The pointer keeps the clip alive after the level drops it, so a null parent can be read as
    // the sign that it was removed.
    auto ko = level_->_asset->getChildAt(3);
    ASSERT_TRUE(ko);
    EXPECT_EQ(ko->getArtClass(), "KOAnimacionMC");
    EXPECT_DOUBLE_EQ(level_->manos()->getScaleX(), 1.5);
    // The 30-frame clip ends: the knock-out message, and the clip is gone.
    ASSERT_GT(framesUntil([&] { return ko->getParent() == nullptr; }, 60), 0);
    EXPECT_EQ(clip("carteles")->currentLabel(), "KO");
    EXPECT_FALSE(end->allowPause);
    ASSERT_GT(framesUntil([&] { return end->allowPause; }), 0);
    EXPECT_EQ(end->ganador->currentLabel(), "Gana");
    EXPECT_EQ(end->perdedor->currentLabel(), "Pierde");
    EXPECT_EQ(end->ganador->get<eng::MovieClip>("caras")->currentLabel(), "Canchero");
    EXPECT_EQ(end->perdedor->get<eng::MovieClip>("caras")->currentLabel(), "Pierde");
    // The loser's cable unplugs once the frozen rig plays again.
    frames(10);
    EXPECT_EQ(end->perdedor->get<eng::MovieClip>("cable")->currentFrame(), 5);
    EXPECT_EQ(end->ganador->get<eng::MovieClip>("cable")->currentFrame(), 1);
}

TEST_F(FinishTest, TheNextRoundStartsAtRestThoughThePoseZoomIsStillRunning) {
    open(players(false, false));
    Times t = knockOut(true);
    ASSERT_GT(t.next, 0);
    ASSERT_GT(framesUntil([this] { return state() == "GamePlay"; }), 0);
    auto rig = level_->manos();
    auto fondos = level_->_asset->getDescendant("fondos");
    // Sixty frames, one second, cover the stretch in which a leftover zoom would still be pulling
    // at the scales.
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // The rig sways between 0.925 and 1.025 of its own scale; the background holds still.
        EXPECT_GE(rig->getScaleX(), 0.92);
        EXPECT_LE(rig->getScaleX(), 1.03);
        EXPECT_DOUBLE_EQ(fondos->getScaleX(), 1);
        EXPECT_DOUBLE_EQ(fondos->getScaleY(), 1);
        frame();
    }
}

TEST_F(FinishTest, SecondWinEndsTheMatchAtThePose) {
    open(players(false, false));
    // The first knock-out gives the left its first win; the second waits for the new exchange by
    // itself, as knockOut begins with that wait.
    knockOut(true);
    // 600 frames are ten seconds, far beyond the four after which another round would have begun,
    // so a missing next intro means that there is none.
    Times t = knockOut(true, 600);
    EXPECT_EQ(level_->ends, 1);
    EXPECT_TRUE(level_->endedAtPose);
    EXPECT_GT(t.pose, 2500);
    EXPECT_LT(t.next, 0) << "no third round";
    EXPECT_EQ(state(), "EndFight");
    EXPECT_EQ(level_->cantLeft, 2);
    EXPECT_EQ(finish()->ganador->get<eng::MovieClip>("caras")->currentLabel(), "Gana1");
    EXPECT_DOUBLE_EQ(level_->_asset->getDescendant("frontHud")->getY(), 400) << "the bottom display slid away";
}

TEST_F(FinishTest, AWinnerThatLostARoundBeforeKeepsItsCable) {
    open(players(true, true));
    knockOut(false);  // the left loses: its cable unplugs
    ASSERT_GT(framesUntil([this] { return state() == "GamePlay"; }), 0);
    auto cable = level_->dedoIzq()->get<eng::MovieClip>("cable");
    ASSERT_EQ(cable->currentFrame(), 1) << "the intro plugged it in again";
    level_->addDamage(false, Level::HEALTH_START_L);
    auto keep = level_->_currentState;
    // Frozen by the first finish, it must not come back with the second one's pose.
    int moved = 0;
    // Counts a frame if the cable is playing or off its first frame, so a jump away and back is
    // caught as well as a running clip.
    auto plugged = [&] {
        if (cable->isPlaying() || cable->currentFrame() != 1) ++moved;
    };
    // The condition is evaluated as the frames pass, which lets it sample the cable on the way to
    // the pose.
    ASSERT_GT(framesUntil([&] {
        plugged();
        return keep->allowPause;
    }), 0);
    for (int i = 0; i < 10; ++i) {
        frame();
        plugged();
    }
    EXPECT_EQ(moved, 0) << "frames on which the winner's cable moved";
    EXPECT_EQ(cable->currentFrame(), 1);
    EXPECT_EQ(level_->dedoDer()->get<eng::MovieClip>("cable")->currentFrame(), 5);
}

class PauseButtonTest : public RoundFlowTest {
protected:
    void tapPause() {
        // The finger lands at the centre of the button's bounds at that moment, so the display has
        // to be at rest. A frame between touch and release lets the game see them apart.
        auto bt = level_->_asset->getDescendant("hud.btBack");
        auto r = bt->getBounds(nullptr);
        stage_->touchBegin(1, {r.cx(), r.cy()});
        frame();
        stage_->touchEnd(1, {r.cx(), r.cy()});
        frame();
    }
    bool paused() { return game::PauseManager::getInstance().pause; }
    // Closes the popup and waits out its closing fade.
    void resume() {
        game::PauseManager::getInstance().togglePause(level_, "pause");
        // The flag clears only when the fade has ended, so a test that went on earlier would still
        // be in a frozen match.
        ASSERT_GT(framesUntil([this] { return !paused(); }, 120), 0);
    }
};

TEST_F(PauseButtonTest, RefusedDuringTheKnockOutSequenceOnly) {
    open(players(false, false));
    ASSERT_GT(framesUntil([this] { return level_->_asset->getDescendant("hud")->getY() > -300; }, 120), 0);
    frames(60);  // the displays have slid in
    tapPause();
    EXPECT_TRUE(paused()) << "the intro may pause";
    resume();
    toExchange();
    // The count-in's shake ran late, after the pause: a finger lands where it has settled.
    frames(30);
    tapPause();
    EXPECT_TRUE(paused()) << "the exchange may pause";
    resume();
    level_->addDamage(false, Level::HEALTH_START_L);
    auto keep = level_->_currentState;
    // Tried at once and again 60 frames later: both fall before the pose, which comes 2.5 seconds
    // into the finish.
    tapPause();
    EXPECT_FALSE(paused()) << "no pause during the knock-out";
    frames(60);
    tapPause();
    EXPECT_FALSE(paused());
    ASSERT_GT(framesUntil([&] { return keep->allowPause; }), 0);
    tapPause();
    EXPECT_TRUE(paused()) << "the pose may pause";
}

TEST_F(PauseButtonTest, ResumingReleasesTheHalvesOfTheExchange) {
    open(players(false, false));
    toExchange();
    int ends = 0;
    // The second callback is the release of the left half; counting its calls shows when the pause
    // lets go of a held finger.
    level_->_input->setCallBacksLeft({}, [&ends] { ++ends; });
    level_->startPause();
    EXPECT_TRUE(paused());
    EXPECT_EQ(ends, 0);
    game::PauseManager::getInstance().togglePause(level_, "pause");
    EXPECT_EQ(ends, 1) << "the release runs as the pause starts to close";
    EXPECT_TRUE(paused()) << "the match stays frozen until the fade ends";
    // The popup is already closing here, yet the timer must not move, since the flag is still set.
    int timer = level_->_timer;
    frames(10);
    EXPECT_EQ(level_->_timer, timer);
}

}  // namespace
