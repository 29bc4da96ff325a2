/*
 * Plays the exchange between the two thumbs and checks its rules, from single presses up to whole
 * knock-outs. A press or release changes the pair of side states, and each frame then runs the
 * hold counters, strength and health on that pair until the level moves from GamePlay to Finish.
 * The tests drive this through the press and release methods, the touch input, the computer
 * players or the online update. They read the result from the exchange itself, from the level and
 * from the clips, sounds and effects that follow a change. The exchange has to be opened first,
 * and gp() gives access to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Shape.h"
#include "game/levels/AI.h"
#include "game/shell/Utils.h"

#include "ExchangeFixture.h"

namespace {

using exchange_fixture::ExchangeTest;
using game::GamePlay;
using game::SideState;

// Short names keep the table below readable. Pairs are written with the left side first.
constexpr SideState N = SideState::Neutral;
constexpr SideState A = SideState::Attacking;
constexpr SideState Pg = SideState::Pinning;
constexpr SideState Pd = SideState::Pinned;
constexpr SideState D = SideState::Dodging;

// The label that a thumb's clip must stand on in each state. The final return is reached only by a
// value outside the enum.
const char* bodyLabel(SideState s) {
    switch (s) {
    case N: return "Idle";
    case A: return "Ataca";
    case Pg: return "Golpea";
    case Pd: return "EsGolpeado";
    case D: return "Esquiva";
    }
    return "";
}

// Comparing both sides as one string makes a failed check print the whole pair, as enum numbers.
std::string pairText(SideState l, SideState r) {
    return "(" + std::to_string(static_cast<int>(l)) + ", " + std::to_string(static_cast<int>(r)) + ")";
}

enum class Ev { LeftPress, LeftRelease, RightPress, RightRelease };

const char* evText(Ev e) {
    switch (e) {
    case Ev::LeftPress: return "left press";
    case Ev::LeftRelease: return "left release";
    case Ev::RightPress: return "right press";
    case Ev::RightRelease: return "right release";
    }
    return "";
}

using GamePlayTest = ExchangeTest;

TEST_F(GamePlayTest, TransitionTable) {
    struct Case {
        SideState l, r;
        int leftTimer, rightTimer;  // hold counters running when the event arrives
        Ev ev;
        SideState toL, toR;
        bool shake;
    };
    // The first 28 rows cross the seven pairs that play can reach with the four events, all
    // counters at zero. A press against an attacker pins it, and a press from rest attacks. A
    // release by the attacking or pinning side returns both to Neutral, while one by the other
    // side changes nothing. The last six rows add running counters.
    const std::vector<Case> cases = {
        {N, N, 0, 0, Ev::LeftPress, A, D, false},
        {N, N, 0, 0, Ev::LeftRelease, N, N, false},
        {N, N, 0, 0, Ev::RightPress, D, A, false},
        {N, N, 0, 0, Ev::RightRelease, N, N, false},
        {A, D, 0, 0, Ev::LeftPress, A, D, false},
        {A, D, 0, 0, Ev::LeftRelease, N, N, false},
        {A, D, 0, 0, Ev::RightPress, Pd, Pg, true},
        {A, D, 0, 0, Ev::RightRelease, A, D, false},
        {D, A, 0, 0, Ev::LeftPress, Pg, Pd, true},
        {D, A, 0, 0, Ev::LeftRelease, D, A, false},
        {D, A, 0, 0, Ev::RightPress, D, A, false},
        {D, A, 0, 0, Ev::RightRelease, N, N, false},
        {Pg, Pd, 0, 0, Ev::LeftPress, Pg, Pd, false},
        {Pg, Pd, 0, 0, Ev::LeftRelease, N, N, false},
        {Pg, Pd, 0, 0, Ev::RightPress, Pg, Pd, false},
        {Pg, Pd, 0, 0, Ev::RightRelease, Pg, Pd, false},
        {Pd, Pg, 0, 0, Ev::LeftPress, Pd, Pg, false},
        {Pd, Pg, 0, 0, Ev::LeftRelease, Pd, Pg, false},
        {Pd, Pg, 0, 0, Ev::RightPress, Pd, Pg, false},
        {Pd, Pg, 0, 0, Ev::RightRelease, N, N, false},
        // After an exhausted pin.
        {A, N, 0, 0, Ev::LeftPress, A, N, false},
        {A, N, 0, 0, Ev::LeftRelease, N, N, false},
        {A, N, 0, 0, Ev::RightPress, Pd, Pg, true},
        {A, N, 0, 0, Ev::RightRelease, A, N, false},
        {N, A, 0, 0, Ev::LeftPress, Pg, Pd, true},
        {N, A, 0, 0, Ev::LeftRelease, N, A, false},
        {N, A, 0, 0, Ev::RightPress, N, A, false},
        {N, A, 0, 0, Ev::RightRelease, N, N, false},
        // A release while its side's hold counter runs waits for it.
        {A, D, 3, 0, Ev::LeftRelease, A, D, false},
        {D, A, 0, 5, Ev::RightRelease, D, A, false},
        {Pg, Pd, 2, 0, Ev::LeftRelease, Pg, Pd, false},
        // Presses are not held back by a running counter of their own side.
        {N, N, 4, 0, Ev::LeftPress, A, D, false},
        {A, D, 0, 4, Ev::RightPress, Pd, Pg, true},
        {N, A, 3, 3, Ev::LeftPress, Pg, Pd, true},
    };

    open();
    GamePlay& g = *gp();
    for (const Case& c : cases) {
        SCOPED_TRACE(pairText(c.l, c.r) + " " + evText(c.ev) + " timers " + std::to_string(c.leftTimer) + "/" +
                     std::to_string(c.rightTimer));
        g.ls = c.l;
        g.rs = c.r;
        g.leftTimer = c.leftTimer;
        g.rightTimer = c.rightTimer;
        g.leftTryTuUp = g.rightTryTuUp = false;
        // Brings the clips in line with the pair just written by hand. Without it, the label
        // checks would see the previous row's clips wherever an event changes nothing.
        g.updateAnimation();
        // Shakes from earlier rows stay listed because no frame runs in this loop, so only the
        // difference counts.
        const size_t shakes = game::Efecto::shakes().size();
        switch (c.ev) {
        case Ev::LeftPress: g.leftBegin(); break;
        case Ev::LeftRelease: g.leftEnd(); break;
        case Ev::RightPress: g.rightBegin(); break;
        case Ev::RightRelease: g.rightEnd(); break;
        }
        EXPECT_EQ(pairText(g.ls, g.rs), pairText(c.toL, c.toR));
        ASSERT_EQ(game::Efecto::shakes().size(), shakes + (c.shake ? 1 : 0));
        if (c.shake) {
            const auto& s = game::Efecto::shakes().back();
            EXPECT_EQ(s.t.get(), level_.get());
            EXPECT_EQ(s.d, 10);
            EXPECT_TRUE(s.lockToZero);
        }
        // Every press restarts its side's counter, whatever the pair.
        if (c.ev == Ev::LeftPress) {
            EXPECT_TRUE(g.leftTimer >= 3 && g.leftTimer <= 5) << g.leftTimer;
        }
        if (c.ev == Ev::RightPress) {
            EXPECT_TRUE(g.rightTimer >= 3 && g.rightTimer <= 5) << g.rightTimer;
        }
        // A release is marked as pending just when its own side's counter is running. With the
        // counter at zero it acts at once and leaves no mark.
        EXPECT_EQ(g.leftTryTuUp, c.ev == Ev::LeftRelease && c.leftTimer > 0);
        EXPECT_EQ(g.rightTryTuUp, c.ev == Ev::RightRelease && c.rightTimer > 0);
        EXPECT_EQ(g.dedoIzq->currentLabel(), bodyLabel(c.toL));
        EXPECT_EQ(g.dedoDer->currentLabel(), bodyLabel(c.toR));
    }
}

// A pin costs the pinner strength on each update and breaks when that runs out, before the update
// deals damage. So 17 updates give 16 damage frames of 1.8 each, 28.8 in all, and health falls
// from 50 to 21.2.
TEST_F(GamePlayTest, PinFromFullStrengthDeals16FramesThenTwoPinsKnockOut) {
    open();
    GamePlay* g = gp();
    ASSERT_NE(g, nullptr);
    g->rightBegin();
    g->leftBegin();  // the counter: the left pins
    ASSERT_EQ(pairText(g->ls, g->rs), pairText(Pg, Pd));

    int damageFrames = 0;
    double before = level_->healthRight;
    for (int i = 0; i < 17; ++i) {
        frame();
        if (level_->healthRight < before) ++damageFrames;
        before = level_->healthRight;
        if (i < 16) {
            EXPECT_EQ(pairText(g->ls, g->rs), pairText(Pg, Pd)) << "update " << i + 1;
        }
    }
    EXPECT_EQ(damageFrames, 16);
    EXPECT_NEAR(50 - level_->healthRight, 28.8, 1e-9);
    // The 17th update broke the pin: the pinner lunges at a freed, fully rested side.
    EXPECT_EQ(pairText(g->ls, g->rs), pairText(A, N));
    EXPECT_EQ(level_->fuerzaRight, 100);
    EXPECT_EQ(level_->fuerzaLeft, 0);
    EXPECT_NEAR(level_->healthRight, 21.2, 1e-9);

    g->leftEnd();
    ASSERT_EQ(pairText(g->ls, g->rs), pairText(N, N));
    int rest = 0;
    // The limit of 200 only stops the loop from running forever if strength never recovers; the
    // check below wants exactly 100.
    while (level_->fuerzaLeft < 100 && rest < 200) {
        frame();
        ++rest;
    }
    EXPECT_EQ(rest, 100);  // both Neutral: 1 per frame

    g->rightBegin();
    g->leftBegin();
    ASSERT_EQ(pairText(g->ls, g->rs), pairText(Pg, Pd));
    // Eleven frames of 1.8 take 19.8 from 21.2 and leave 1.4, so the twelfth goes below zero and
    // ends the exchange while the pinner still has strength left.
    for (int i = 1; i <= 11; ++i) {
        frame();
        ASSERT_EQ(running(), "GamePlay") << "damage frame " << i;
    }
    EXPECT_NEAR(level_->healthRight, 1.4, 1e-9);
    frame();
    EXPECT_EQ(running(), "Finish");
    EXPECT_LE(level_->healthRight, 0);
    EXPECT_EQ(level_->cantLeft, 1);
    EXPECT_EQ(level_->ganador, "left");
    EXPECT_EQ(level_->comboL, 2);
}

// With 6 strength the pin is used up in its first update. The break comes before the damage, so
// health stays at 50, yet the outcome is that of a long pin: the pinner lunges and the other side
// is fully rested.
TEST_F(GamePlayTest, WeakCounterBreaksBeforeAnyDamage) {
    open();
    GamePlay* g = gp();
    level_->fuerzaLeft = 6;
    g->rightBegin();
    g->leftBegin();
    frame();
    EXPECT_EQ(level_->healthRight, 50);
    EXPECT_EQ(pairText(g->ls, g->rs), pairText(A, N));
    EXPECT_EQ(level_->fuerzaRight, 100);
}

TEST_F(GamePlayTest, ReleaseDuringHoldCounterTakesEffectWhenItRunsOut) {
    open();
    GamePlay* g = gp();
    std::set<int> seen;
    // The press draws a hold of 3, 4 or 5 at random, so attempts repeat until each length has been
    // seen, with 40 as the limit. Strength is refilled every time to keep the sums below exact.
    for (int attempt = 0; attempt < 40 && seen.size() < 3; ++attempt) {
        level_->fuerzaLeft = level_->fuerzaRight = 100;
        g->leftBegin();
        const int hold = g->leftTimer;
        seen.insert(hold);
        g->leftEnd();  // released before the next update
        ASSERT_TRUE(g->leftTryTuUp);
        for (int u = 1; u < hold; ++u) {
            frame();
            ASSERT_EQ(pairText(g->ls, g->rs), pairText(A, D)) << "hold " << hold << ", update " << u;
        }
        // The first hold-1 strength steps saw the attack.
        EXPECT_EQ(level_->fuerzaRight, 100 - (hold - 1));
        // The counter runs out before the strength step of the same frame. With a hold of 4, the
        // dodging side is at 97 after three frames, and the fourth frees both sides first and so
        // gives 1 back: 98.
        frame();
        EXPECT_EQ(pairText(g->ls, g->rs), pairText(N, N)) << "hold " << hold;
        EXPECT_FALSE(g->leftTryTuUp);
        // ... and the hold-th saw both sides Neutral.
        EXPECT_EQ(level_->fuerzaRight, 100 - (hold - 1) + 1);
        frames(3);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST_F(GamePlayTest, PendingReleaseSurvivesANewPress) {
    open();
    GamePlay* g = gp();
    g->leftBegin();
    g->leftEnd();
    frame();
    g->leftBegin();  // pressed again before the counter ran out: no new attack, a new counter
    // The second press draws a new counter, and the release left over from the first one now waits
    // for that. It has to be read here, as the next frame already counts it down.
    const int hold = g->leftTimer;
    ASSERT_TRUE(g->leftTryTuUp);
    for (int u = 1; u < hold; ++u) {
        frame();
        ASSERT_EQ(pairText(g->ls, g->rs), pairText(A, D)) << "update " << u;
    }
    frame();
    EXPECT_EQ(pairText(g->ls, g->rs), pairText(N, N));
    // The side is still held, yet it now stands Neutral until its next press.
    frames(10);
    EXPECT_EQ(pairText(g->ls, g->rs), pairText(N, N));
}

TEST_F(GamePlayTest, PinDressesBothThumbsAndCountsTheStrike) {
    open();
    GamePlay* g = gp();
    auto leftCostume = g->dedoIzq->get<eng::MovieClip>("sombrero");
    auto rightCostume = g->dedoDer->get<eng::MovieClip>("sombrero");
    leftCostume->gotoAndStop("Karateka");        // has a headband
    rightCostume->gotoAndStop("Spellslinger");   // has an animated layer without "hit"
    auto band = leftCostume->get<eng::MovieClip>("vincha");
    auto layer = rightCostume->get<eng::MovieClip>("animated");
    ASSERT_TRUE(layer && band);
    // Puts the finger on a frame of the test's choosing, so that the handFrame check below shows
    // the press setting it again.
    g->dedoIzq->get<eng::MovieClip>("dedo")->gotoAndStop(14);
    auto face = [](const eng::MovieClipPtr& thumb) { return thumb->get<eng::MovieClip>("caras"); };

    std::vector<std::string> sounds;
    auto soundSub = stage_->named.connect([&](const std::string& n) { sounds.push_back(n); });

    g->leftBegin();
    EXPECT_EQ(sounds, (std::vector<std::string>{"SFX_leftAttack"}));
    EXPECT_EQ(band->currentLabel(), "Ataca");
    EXPECT_EQ(layer->currentLabel(), "avoid");
    EXPECT_EQ(face(g->dedoIzq)->currentLabel(), "Ataca");
    EXPECT_EQ(face(g->dedoDer)->currentLabel(), "Idle");
    EXPECT_EQ(g->dedoIzq->get<eng::MovieClip>("dedo")->currentFrame(), level_->player1->skin->handFrame);
    EXPECT_EQ(g->dedoDer->get<eng::MovieClip>("dedo")->currentFrame(), level_->player2->skin->handFrame);

    auto rig = level_->manos();
    // The attacker is drawn in front of the other thumb. The counter further down must turn this
    // order round.
    ASSERT_LT(rig->getChildIndex(g->dedoDer.get()), rig->getChildIndex(g->dedoIzq.get()));
    const size_t before = level_->numChildren();
    g->rightBegin();  // the counter: the right pins
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[1] == "SFX_hit1" || sounds[1] == "SFX_hit2") << sounds[1];
    EXPECT_EQ(layer->currentLabel(), "attack");  // the costume has no "hit"
    EXPECT_EQ(band->currentLabel(), "Ataca");    // a pinned side keeps its headband
    EXPECT_EQ(face(g->dedoIzq)->currentLabel(), "EsGolpeado");
    EXPECT_EQ(face(g->dedoDer)->currentLabel(), "Ataca");
    EXPECT_GT(rig->getChildIndex(g->dedoDer.get()), rig->getChildIndex(g->dedoIzq.get()));
    EXPECT_EQ(level_->comboR, 1);
    EXPECT_EQ(level_->cantFirstHitRight, 1);
    // The white cover on top of the match, the push of the top display to the left.
    ASSERT_EQ(level_->numChildren(), before + 1);
    EXPECT_NE(dynamic_cast<eng::Shape*>(level_->getChildAt(level_->numChildren() - 1).get()), nullptr);
    ASSERT_FALSE(game::Efecto::pushes().empty());
    EXPECT_EQ(game::Efecto::pushes().back().t, level_->_asset->getDescendant("hud"));
    // Still the full 10 because no frame has run since the pin; the minus sign points left, away
    // from the pinning right side.
    EXPECT_EQ(game::Efecto::pushes().back().oX, -10);

    // The flashes: the attacked side's strength bar, then the pinned thumb, its arm and
    // its recoil bar.
    frames(3);
    auto flash = [this](const std::string& path) { return level_->_asset->getDescendant(path)->getColorTransform().ro; };
    EXPECT_GT(flash("hud.hpRight.fuerza"), 0);
    EXPECT_GT(g->dedoIzq->getColorTransform().ro, 0);
    EXPECT_GT(flash("manos.brazoIzq"), 0);
    EXPECT_GT(flash("hud.hpLeft.recoil"), 0);
    EXPECT_EQ(g->dedoDer->getColorTransform().ro, 0);
    EXPECT_EQ(flash("hud.hpLeft.fuerza"), 0);

    while (g->rightTimer > 0) frame();
    // The counter is at zero now, so this release takes effect at once instead of being put off.
    g->rightEnd();
    EXPECT_EQ(pairText(g->ls, g->rs), pairText(N, N));
    EXPECT_EQ(layer->currentLabel(), "idle");
    EXPECT_EQ(band->currentLabel(), "Idle");
    EXPECT_EQ(face(g->dedoIzq)->currentFrame(), 1);
    EXPECT_FALSE(face(g->dedoIzq)->isPlaying());
}

TEST_F(GamePlayTest, TouchHalvesPushTheRigComputerPressesDoNot) {
    open(false, true);
    GamePlay* g = gp();
    level_->_input->left = true;
    frame();
    // The touch adds 2.5 on each axis and the same frame already lets it decay by a tenth, which
    // leaves 2.25.
    EXPECT_NEAR(level_->offsetY, 2.5 * 0.9, 1e-9);
    EXPECT_NEAR(level_->offsetX, 2.5 * 0.9, 1e-9);
    level_->_input->left = false;
    // Clears the push left by the touch, so that any offset after the computer's press could only
    // come from that press.
    level_->offsetX = level_->offsetY = 0;
    // The computer's counter goes through the exchange's operations only.
    g->leftBegin();
    // Calls what the computer player itself calls to press. The left side is attacking, so this
    // counts as a counter and pins it.
    level_->AIRight->_callBackBegin();
    ASSERT_EQ(pairText(g->ls, g->rs), pairText(Pd, Pg));
    frames(3);
    EXPECT_EQ(level_->offsetX, 0);
    EXPECT_EQ(level_->offsetY, 0);
}

// Two computer players produce long, varied sequences that the table cannot list. Each frame must
// still show one of the seven pairs, with both strengths between 0 and 100. The run must end in a
// knock-out within 20000 frames.
TEST_F(GamePlayTest, ComputerAgainstComputerKeepsToTheSevenPairs) {
    open(true, true);
    ASSERT_TRUE(level_->AILeft && level_->AIRight);
    const std::set<std::pair<SideState, SideState>> pairs = {{N, N}, {A, D}, {D, A}, {Pg, Pd},
                                                             {Pd, Pg}, {A, N}, {N, A}};
    std::set<std::pair<SideState, SideState>> visited;
    int n = 0;
    for (; n < 20000 && running() == "GamePlay"; ++n) {
        GamePlay* g = gp();
        ASSERT_TRUE(pairs.count({g->ls, g->rs})) << pairText(g->ls, g->rs) << " at frame " << n;
        visited.insert({g->ls, g->rs});
        ASSERT_TRUE(level_->fuerzaLeft >= 0 && level_->fuerzaLeft <= 100);
        ASSERT_TRUE(level_->fuerzaRight >= 0 && level_->fuerzaRight <= 100);
        frame();
    }
    EXPECT_EQ(running(), "Finish") << "no knock-out in " << n << " frames";
    // Five of the seven pairs are enough to show that real fighting took place, since which ones
    // occur depends on chance.
    EXPECT_GE(visited.size(), 5u);
    EXPECT_EQ(level_->offsetX, 0);
    // The finished exchange let go of the computers.
    EXPECT_FALSE(level_->AILeft->_callBackBegin);
    EXPECT_FALSE(level_->AIRight->_callBackEnd);
}

TEST_F(GamePlayTest, IdleVoiceAfterTenQuietSeconds) {
    open();
    GamePlay* g = gp();
    const double start = g->lastAction;
    double previous = eng::Clock::now();
    int n = 0;
    while (g->lastAction == start && n < 1000) {
        // Keeps the time of the frame before, so the two checks after the loop enclose the moment:
        // not yet due at 10 s or less, done on the first frame beyond it.
        previous = eng::Clock::now();
        frame();
        ++n;
    }
    // The first frame more than 10 s after the last change.
    EXPECT_LE(previous - start, 10000);
    EXPECT_GT(g->lastAction - start, 10000);
    EXPECT_EQ(g->lastAction, eng::Clock::now());
    const double nagged = g->lastAction;
    // 600 frames make 10 s and the voice needs more than that, so 602 are just enough for one
    // further turn.
    frames(602);
    EXPECT_GT(g->lastAction, nagged + 10000);  // and again every further 10 s
    // Five seconds are too short for another idle voice but move the clock on, so the press has to
    // leave a later time than nagged2.
    frames(300);
    const double nagged2 = g->lastAction;
    g->leftBegin();  // any change of the pair counts as action
    EXPECT_GT(g->lastAction, nagged2);
}

// A match whose numbers come from the network.
TEST_F(GamePlayTest, OnlineKnockOutStillAppliesItsLetter) {
    open();
    // The update moves the level on to Finish. This copy of the pointer keeps the exchange alive,
    // so that g can still be read afterwards.
    auto hold = level_->_currentState;
    auto* g = gp();
    // The left health of 0 decides the match for the right. The letter R must still be applied, so
    // the pair ends as left Pinned and right Pinning.
    g->onlineUpdate("R", 0, 30, 50, 50);
    EXPECT_EQ(running(), "Finish");
    EXPECT_EQ(level_->ganador, "right");
    EXPECT_EQ(pairText(g->ls, g->rs), pairText(Pd, Pg));
}

// Turns a letter into the one for the opposite side, as needed when the same exchange is seen from
// the other end. A single letter is swapped at most: in lR the l becomes r and the R stays.
// Neutral and the empty text come back unchanged.
TEST(GamePlayReplaceSide, SwapsTheFiveLetters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"n", "n"}, {"l", "r"}, {"r", "l"}, {"L", "R"}, {"R", "L"}, {"lR", "rR"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(GamePlay::replaceSide(in), out) << in;
}

}  // namespace
