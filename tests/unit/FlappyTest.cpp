/*
 * Plays the flappy minigame inside the shared minigame fixture and checks how a flap, a score, a
 * crash and the payout come out. Tests that need real flight steer the bird frame by frame towards
 * the next gap; those about results set the score and end the game by hand, or call the scoring
 * function alone. The last two tests leave the game out and place a pipe in a bare container to
 * check its geometry. Here y grows downwards, so a flap is a negative speed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Raster.h"
#include "engine/Value.h"
#include "game/minigames/FlappyGameLogic.h"
#include "game/progress/RingManager.h"
#include "game/screens/Flappy.h"
#include "game/shell/Tessal.h"

#include "MiniGameFixture.h"

namespace {

using game::Flappy;
using game::FlappyGameLogic;

class FlappyTest : public minigamefixture::MiniGameFixture<Flappy> {
protected:
    FlappyGameLogic& logic() { return *screen_->_logic; }
    // Empty when no best was ever stored, which keeps a missing entry apart from a stored 0.
    std::optional<long long> best() {
        auto& store = game::Tessal::getInstance();
        if (!store.existSO("flappy")) return std::nullopt;
        return eng::toInt(store.loadSO("flappy"));
    }
    // Flaps whenever the bird sinks below the gap of the first tube pair not yet behind it.
    void fly(int framesToRun) {
        for (int i = 0; i < framesToRun && !logic().loose; ++i) {
            double target = 0;
            // The first pair in the list that is still ahead wins, so the list must run in order
            // of arrival. A pair stays ahead until its right edge is 25 units behind the bird's x.
            for (auto& o : logic().obstacles)
                if (o->getX() + o->width() / 2 > logic().bird->getX() - 25) {
                    target = o->getY();
                    break;
                }
            // Flapping waits until the bird is more than 12 below the gap's height and already
            // sinking; a flap while it still rises would restart the climb and carry it too high.
            if (logic().bird->getY() > target + 12 && logic().vspeed > 0) tapKey(32);
            else frame();
        }
    }
    std::string face() {
        auto caras = screen_->_asset->get<eng::MovieClip>("mano.dedoIzq.caras");
        return caras ? caras->currentLabel() : "";
    }
};

TEST_F(FlappyTest, ATouchOnEitherHalfFlapsOnTheNextFrame) {
    // On the phone's screen on the left, then on the right: the phone lets touches through.
    for (eng::Point p : {eng::Point{500, 360}, eng::Point{900, 360}}) {
        stage_->touchBegin(1, p);
        EXPECT_EQ(logic().vspeed, -logic().jumpPower);
        double y = logic().bird->getY();
        // The flap has set the speed but not moved the bird; this frame adds the full speed to y,
        // before gravity can weaken it.
        frame();
        EXPECT_EQ(logic().bird->getY(), y - logic().jumpPower);
        stage_->touchEnd(1, p);
        frame();
    }
    EXPECT_FALSE(logic().intro);
}

TEST_F(FlappyTest, AGameLostBeforeTheFirstTubeStoresZeroAndPaysNothing) {
    int rings = game::RingManager::getRings();
    tapKey();
    int n = 0;
    while (!logic().loose && n++ < 200) frame();
    ASSERT_TRUE(logic().loose);
    EXPECT_EQ(logic().score, 0);
    EXPECT_LT(logic().timer, logic().intervalo) << "the ground came before any tube";
    EXPECT_EQ(best(), 0);
    EXPECT_TRUE(logic()._newBest->isVisible()) << "a first game is a best";
    frames(90);
    EXPECT_EQ(game::RingManager::getRings(), rings);
}

TEST_F(FlappyTest, OnlyAHigherScoreIsANewBest) {
    struct Case {
        std::optional<long long> stored;
        int score;
        bool newBest;
        long long kept;
        // The best after the game, not the score just made: a score of 4 against a stored 5 posts
        // 5.
        int posted;
    };
    // A best must be strictly higher, so 5 against 5 is none and 6 is; with nothing stored even 0
    // counts.
    const Case cases[] = {
        {std::nullopt, 0, true, 0, 0},
        {5, 4, false, 5, 5},
        {5, 5, false, 5, 5},
        {5, 6, true, 6, 6},
    };
    auto& store = game::Tessal::getInstance();
    for (auto& c : cases) {
        store.clearSO();
        if (c.stored) store.saveSO("flappy", *c.stored);
        Flappy::Outcome out = Flappy::recordScore(c.score);
        SCOPED_TRACE("score " + std::to_string(c.score));
        EXPECT_EQ(out.newBest, c.newBest);
        EXPECT_EQ(out.posted, c.posted);
        EXPECT_EQ(best(), c.kept);
    }
}

TEST_F(FlappyTest, AnEqualScoreShowsNoSignAndALosingFace) {
    game::Tessal::getInstance().saveSO("flappy", std::int64_t{5});
    tapKey();
    logic().score = 5;
    logic().finish();
    frame();
    EXPECT_FALSE(logic()._newBest->isVisible());
    EXPECT_TRUE(logic()._gameOver->isVisible());
    const std::string losing[] = {"MiraAdelante2", "Ataca2", "EsGolpeado", "SePreocupa"};
    EXPECT_NE(std::find(std::begin(losing), std::end(losing), face()), std::end(losing)) << face();
}

TEST_F(FlappyTest, ExactlyTenUnlocksTheAchievement) {
    // The unlock is a lower bound, not a match on 10: 9 misses it, 10 and 11 both get it.
    for (auto [score, unlocks] : {std::pair{9, false}, {10, true}, {11, true}})
        EXPECT_EQ(Flappy::recordScore(score).achievement, unlocks) << score;
}

TEST_F(FlappyTest, TheTopEdgeEndsTheGameBetweenTubes) {
    tapKey();
    // One counter runs through all three loops, so 600, 700 and 800 limit the total: a point after
    // 150 steps leaves 550 for clearing the pair.
    int n = 0;
    while (logic().score < 1 && !logic().loose && n++ < 600) fly(1);
    ASSERT_EQ(logic().score, 1);
    // On past the passed pair, then straight up into the open sky.
    auto clear = [this] {
        auto& o = *logic().obstacles.front();
        return o.getX() + o.width() / 2 < logic().bird->getX() - 25;
    };
    while (!clear() && !logic().loose && n++ < 700) fly(1);
    ASSERT_FALSE(logic().loose);
    while (!logic().loose && n++ < 800) tapKey(32);
    ASSERT_TRUE(logic().loose);
    EXPECT_LE(logic().bird->getY(), -logic().alto * 0.4);
    ASSERT_FALSE(logic().obstacles.empty());
    // Rules out a tube as the cause of the end, which leaves the top limit of -0.4 times alto
    // checked above.
    EXPECT_FALSE(eng::pixelOverlap(*logic().bird, *logic().obstacles.front())) << "it left through the top";
    EXPECT_EQ(logic().bird->currentLabel(), "gameover");
    // Presses after the end do not lift the bird; it turns nose-down and falls to the ground.
    double speed = logic().vspeed;
    logic().flap();
    EXPECT_EQ(logic().vspeed, speed);
    frames(120);
    EXPECT_EQ(logic().bird->getY(), FlappyGameLogic::GROUND);
    EXPECT_EQ(logic().bird->getRotation(), 90);
}

TEST_F(FlappyTest, TubesScoreAsTheyPassAndATubeHitEndsTheGame) {
    int scored = 0;
    logic().callbackScore = [&scored](int) { ++scored; };
    tapKey();
    fly(60 * 10);
    ASSERT_FALSE(logic().loose);
    EXPECT_GE(logic().score, 8);
    EXPECT_EQ(scored, logic().score);
    EXPECT_LE(logic().obstacles.size(), 3u) << "gone pipes are dropped";
    // Stop flapping over a pair: the bird drops on to its lower tube.
    game::PipePtr pipe;
    for (auto& o : logic().obstacles)
        if (!pipe && o->getX() > logic().bird->getX() + 20) pipe = o;
    ASSERT_TRUE(pipe);
    // Steers normally until the pair is at most 60 units ahead, so the drop that follows ends on
    // this pair and not before it.
    int n = 0;
    while (pipe->getX() - logic().bird->getX() > 60 && !logic().loose && n++ < 200) fly(1);
    ASSERT_FALSE(logic().loose);
    n = 0;
    while (!logic().loose && n++ < 60) frame();
    ASSERT_TRUE(logic().loose);
    EXPECT_LT(logic().bird->getY(), FlappyGameLogic::GROUND) << "a tube, not the ground";
    EXPECT_TRUE(eng::pixelOverlap(*logic().bird, *pipe));
    EXPECT_EQ(logic().vspeed, 0) << "stopped by the hit";
}

TEST_F(FlappyTest, ThePayoutIsStillMadeAfterLeavingWithinASecond) {
    int rings = game::RingManager::getRings();
    tapKey();
    logic().score = 3;
    logic().finish();
    // Half a second at 60 frames a second, so the screen closes before the payout is due.
    frames(30);
    close();
    frames(60);
    EXPECT_EQ(game::RingManager::getRings(), rings + 3);
    frames(120);
    EXPECT_EQ(game::RingManager::getRings(), rings + 3) << "paid once";
}

TEST_F(FlappyTest, TubesReachTheSameEdgesWhateverTheOffset) {
    auto space = std::make_shared<eng::Container>();
    for (double offset : {-80.0, -12.5, 0.0, 79.9}) {
        auto pipe = std::make_shared<game::Pipe>(offset);
        space->addChild(pipe);
        for (const char* half : {"left", "right"}) {
            SCOPED_TRACE(std::string(half) + " at " + std::to_string(offset));
            auto top = pipe->_asset->getDescendant(std::string(half) + ".tubeTop");
            auto bottom = pipe->_asset->getDescendant(std::string(half) + ".tubeBottom");
            ASSERT_TRUE(top && bottom);
            eng::Rect t = top->getBounds(space.get()), b = bottom->getBounds(space.get());
            EXPECT_NEAR(t.y, -game::Pipe::REACH_TOP, 1e-6);
            // The outer end stays put while the gap moves: an offset of 79.9 must not push the
            // lower tube's end 79.9 past REACH_BOTTOM.
            EXPECT_NEAR(b.y + b.h, game::Pipe::REACH_BOTTOM, 1e-6);
            EXPECT_NEAR(t.y + t.h, offset + top->getY(), 1e-6) << "drawn up from its own place";
        }
        space->removeChild(pipe.get());
    }
}

TEST_F(FlappyTest, TheBirdsTransparentCornersTouchNoTube) {
    auto space = std::make_shared<eng::Container>();
    auto bird = eng::ArtLibrary::instance().createClip("BirdMC");
    auto pipe = std::make_shared<game::Pipe>(0.0);
    space->addChild(bird);
    space->addChild(pipe);
    eng::Rect box = bird->getBounds(space.get());
    auto cap = pipe->_asset->getDescendant("left.capBottom");
    ASSERT_TRUE(cap);
    // Measured inside the pipe, so subtracting it below puts the cap's corner where wanted. With
    // the bird's right edge at 20 and capBox.x at -5, the pipe goes to 22 and the corner to 17.
    eng::Rect capBox = cap->getBounds(pipe.get());
    // The cap's top-left corner 3 units inside the bird's box, at its bottom-right corner.
    pipe->setPosition(box.x + box.w - 3 - capBox.x, box.y + box.h - 3 - capBox.y);
    // The boxes do overlap, by 3 units each way, so a plain rectangle test would report a hit
    // here.
    EXPECT_FALSE(cap->getBounds(space.get()).intersected(box).empty());
    EXPECT_FALSE(eng::pixelOverlap(*bird, *pipe));
    // The same cap moved up to the bird's middle, a few units into its body.
    pipe->setPosition(box.x + box.w - 6 - capBox.x, box.y + box.h / 2 - capBox.y);
    EXPECT_TRUE(eng::pixelOverlap(*bird, *pipe));
}

}  // namespace
