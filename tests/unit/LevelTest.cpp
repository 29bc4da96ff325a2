/*
 * Runs matches through the shared fixture and checks what the level counts: damage, knock-outs,
 * rounds, perfect rounds, strike runs and the opening analytics event. Most tests open a match
 * with two participants, bring it to the exchange of strikes, then call addDamage or hit directly
 * and read the level's fields and the HUD clips. The first argument of addDamage names the side
 * that is hurt, true for the left, so a round is won by damaging the other side. Statistics are
 * static and outlive a match, so they are compared as differences. Two further tests call Level's
 * static helpers, for participants and backgrounds.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/TextField.h"
#include "game/levels/Level.h"
#include "game/progress/Estadisticas.h"
#include "game/services/Analytics.h"
#include "game/skins/SkinManager.h"

#include "LevelFixture.h"

namespace {

using game::Level;
using levelfixture::players;
using MatchTest = levelfixture::MatchFixture<>;

constexpr double PIN = 1.8;

// The 28 frames are counted across pins because health carries over from one pin to the next. 27
// frames cost 27 x 1.8 = 48.6 and leave 1.4, so the right side began with 50; the 28th brings the
// total to 50.4 and ends the round.
TEST_F(MatchTest, PinDamageKnocksOutInThe28thFrameCountedOverAllPins) {
    open(players(false, false));
    toExchange();
    // A first pin of 16 frames, then 11 frames of a second one.
    for (int i = 0; i < 16 + 11; ++i) level_->addDamage(false, PIN);
    // The damage is summed in floating point, so the remainder is compared with a tolerance
    // instead of exactly.
    EXPECT_NEAR(level_->healthRight, 1.4, 1e-9);
    EXPECT_EQ(state(), "GamePlay");
    EXPECT_EQ(level_->cantLeft, 0);

    level_->addDamage(false, PIN);
    EXPECT_EQ(state(), "EndFight");
    EXPECT_EQ(level_->ganador, "left");
    EXPECT_EQ(level_->cantLeft, 1);
    EXPECT_EQ(level_->cantRight, 0);
    EXPECT_EQ(clip("hud.hpRight.healthFrame")->currentLabel(), "pierdefirst");
    // The winner lost nothing: a perfect round, shown on its first circle.
    EXPECT_EQ(level_->perfectLeft, 1);
    EXPECT_EQ(clip("hud.win1left")->currentLabel(), "perfect");
    EXPECT_EQ(clip("hud.win1right")->currentFrame(), 1);
}

TEST_F(MatchTest, PerfectRoundsAndThePerfectsStatistic) {
    struct Case {
        bool aiLeft, aiRight, leftWins;
        int winnerDamageFrames;
        // Two separate outcomes: perfect is the mark the winner of the round gets on the HUD,
        // statistic is the saved count, which grows when a human wins untouched against the
        // computer.
        bool perfect, statistic;
    };
    const Case cases[] = {
        {false, true, true, 0, true, true},     // a human beats the computer untouched
        {false, true, true, 1, false, false},   // one frame of damage spoils it
        {true, false, false, 0, true, true},    // mirrored: the human on the right
        {true, false, true, 0, true, false},    // the computer's perfect round is not the player's
        {false, false, true, 0, true, false},   // two humans
        {true, true, false, 0, true, false},    // two computers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "aiLeft " << c.aiLeft << " aiRight " << c.aiRight << " leftWins "
                                        << c.leftWins << " damage " << c.winnerDamageFrames);
        open(players(c.aiLeft, c.aiRight));
        toExchange();
        // The statistic is a static that carries over from case to case, so its starting value is
        // noted before the round is decided.
        int before = game::Estadisticas::perfects;
        for (int i = 0; i < c.winnerDamageFrames; ++i) level_->addDamage(c.leftWins, PIN);
        // One blow as large as the full starting health knocks the loser out at once, so the
        // winner's own damage is the one thing that decides whether the round is perfect.
        level_->addDamage(!c.leftWins, Level::HEALTH_START_L);
        EXPECT_EQ(state(), "EndFight");
        EXPECT_EQ(c.leftWins ? level_->perfectLeft : level_->perfectRight, c.perfect ? 1 : 0);
        EXPECT_EQ(c.leftWins ? level_->perfectRight : level_->perfectLeft, 0);
        EXPECT_EQ(game::Estadisticas::perfects - before, c.statistic ? 1 : 0);
        EXPECT_EQ(clip(c.leftWins ? "hud.win1left" : "hud.win1right")->currentLabel(),
                  c.perfect ? "perfect" : "winner");
    }
}

// The widget has two hit animations, and the opponent's round count selects between them. A
// further hit during a running animation must leave its frame alone, since damage arrives every
// frame of a pin and restarting would hold the clip at its beginning.
TEST_F(MatchTest, HurtWidgetPlaysItsHitOnceAndKnowsTheLostRound) {
    open(players(false, false));
    toExchange();
    auto hp = clip("hud.hpLeft");
    level_->addDamage(true, PIN);
    EXPECT_EQ(hp->currentLabel(), "golpe");
    frame();
    int running = hp->currentFrame();
    level_->addDamage(true, PIN);
    EXPECT_EQ(hp->currentFrame(), running) << "a running hit animation is not restarted";
    // Once the right side has a round, a hurt left widget plays the broken-frame hit.
    level_->cantRight = 1;
    // Moves the widget off the running "golpe" animation; otherwise the next damage would count as
    // a hit during a running one and start nothing.
    hp->gotoAndStop("round2roto");
    level_->addDamage(true, PIN);
    EXPECT_EQ(hp->currentLabel(), "golpe2round");
    ASSERT_FALSE(eng::Device::vibrations().empty());
    EXPECT_DOUBLE_EQ(eng::Device::vibrations().back(), 0.1);
}

TEST_F(MatchTest, BothOutAtOnceKnocksOutTheLeft) {
    open(players(false, false));
    toExchange();
    // Writing the field directly does not end the round; the knock-out is decided inside
    // addDamage. The call below therefore finds both sides at zero and has to settle the tie,
    // giving the round to the right.
    level_->healthRight = 0;
    level_->addDamage(true, Level::HEALTH_START_L);
    EXPECT_EQ(level_->ganador, "right");
    EXPECT_EQ(level_->cantRight, 1);
    EXPECT_EQ(level_->cantLeft, 0);
}

TEST_F(MatchTest, CombosCountRunsAndTheCounterShowsFromTwo) {
    open(players(false, false));
    toExchange();
    auto leftLabel = [this] { return level_->_asset->get<eng::TextField>("HitCountLeft.widget.label")->getText(); };
    auto right = clip("HitCountRight");
    const char* strikes[] = {"dedoIzq", "dedoIzq", "dedoDer", "dedoIzq", "dedoIzq", "dedoIzq"};
    // The left's run goes 1, 2, broken by the right, then 1, 2, 3. The label is written from a run
    // of two upwards, so strikes 3 and 4 leave the old "2" standing, strike 5 writes "2" again and
    // strike 6 writes "3".
    const char* leftShows[] = {"", "2", "2", "2", "2", "3"};
    for (int i = 0; i < 6; ++i) {
        level_->hit(strikes[i]);
        EXPECT_EQ(leftLabel(), leftShows[i]) << "after strike " << i + 1;
    }
    EXPECT_EQ(level_->maxComboL, 3);
    EXPECT_EQ(level_->maxComboR, 1);
    EXPECT_EQ(level_->comboL, 3);
    // The left's last three strikes ended the right's run, while its longest run of 1 is kept in
    // maxComboR.
    EXPECT_EQ(level_->comboR, 0);
    // One per round at most: the left made the opening strike, and its later runs add nothing
    // here.
    EXPECT_EQ(level_->cantFirstHitLeft, 1);
    EXPECT_EQ(level_->cantFirstHitRight, 0);
    EXPECT_EQ(clip("HitCountLeft.widget")->currentLabel(), "left");
    // The right side's single strike shows nothing.
    EXPECT_EQ(right->currentFrame(), 1);
    EXPECT_FALSE(right->isPlaying());
}

// Plays one round to its knock-out after the given strikes, then on to the next intro.
class RoundsTest : public MatchTest {
protected:
    // Expects the match to be in an intro or just opened. The ASSERT inside leaves this helper
    // alone on failure, not the calling test.
    void round(std::initializer_list<const char*> strikes, bool leftWins) {
        toExchange();
        for (const char* s : strikes) level_->hit(s);
        level_->addDamage(!leftWins, Level::HEALTH_START_L);
        ASSERT_EQ(state(), "EndFight");
        // After the deciding round no intro follows, so this wait runs to its 400-frame limit and
        // the match stays in "EndFight".
        framesUntil([this] { return state() == "Ready"; }, 400);
    }
};

// The left strikes last in round two and first in round three. Were runs carried over, those two
// would join into a run of 2, so maxComboL staying at 1 shows the reset. The right's 2 comes from
// round three alone. Rounds go left, right, left, which makes 2-1.
TEST_F(RoundsTest, FirstStrikesAndLongestRunsAreKeptForTheMatch) {
    open(players(false, false));
    round({"dedoIzq", "dedoDer"}, true);
    EXPECT_EQ(level_->comboL, 0) << "every intro starts the runs afresh";
    EXPECT_EQ(level_->comboR, 0);
    round({"dedoIzq"}, false);
    round({"dedoIzq", "dedoDer", "dedoDer"}, true);
    EXPECT_EQ(level_->cantFirstHitLeft, 3);
    EXPECT_EQ(level_->cantFirstHitRight, 0);
    EXPECT_EQ(level_->maxComboL, 1);
    EXPECT_EQ(level_->maxComboR, 2);
    EXPECT_EQ(level_->cantLeft, 2);
    EXPECT_EQ(level_->cantRight, 1);
    EXPECT_EQ(state(), "EndFight") << "no fourth round";
}

TEST_F(MatchTest, ReportsTheKindOfMatch) {
    struct Case {
        bool aiLeft, aiRight;
        const char* action;
    };
    const Case cases[] = {{false, false, "P vs P"}, {true, false, "P vs Ai"}, {false, true, "P vs Ai"},
                          {true, true, "Ai vs Ai"}};
    for (const auto& c : cases) {
        open(players(c.aiLeft, c.aiRight));
        // Taking the events also empties the log, so each case finds the single event of its own
        // match.
        auto events = game::Analytics::getInstance().takeEvents();
        ASSERT_EQ(events.size(), 1u) << c.action;
        EXPECT_EQ(events[0].category, "Match");
        EXPECT_EQ(events[0].action, c.action);
        EXPECT_EQ(events[0].label, "");
        EXPECT_EQ(events[0].value, 1);
    }
}

// A participant is built from whatever the parameters hold: a missing, unknown or mistyped skin
// falls back to the side's default, which is skin 0 on the left and 1 on the right. A missing name
// becomes the skin's name, and ai counts when it is a real boolean, so the number 1 reads as
// false.
TEST_F(MatchTest, ParticipantsFromTheParameterObject) {
    auto& roster = game::SkinManager::getInstance();
    struct Case {
        nlohmann::json in;
        int side;
        int skinId;
        std::string name;
        bool ai;
    };
    const Case cases[] = {
        {{{"skin", 101}, {"ai", true}, {"name", "LEFT"}}, 0, 101, "LEFT", true},
        {{{"skin", 52}}, 1, 52, roster.getSkinById(52)->name, false},
        {{{"skin", 9999}}, 0, 0, roster.getSkinById(0)->name, false},   // unknown: the side's default
        {{{"skin", "x"}, {"ai", 1}}, 1, 1, roster.getSkinById(1)->name, false},  // mistyped fields
        {nlohmann::json::object(), 1, 1, roster.getSkinById(1)->name, false},
        {nullptr, 0, 0, roster.getSkinById(0)->name, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.dump());
        auto p = Level::playerFromJson(c.in, c.side);
        ASSERT_TRUE(p && p->skin);
        EXPECT_EQ(p->skin->id, c.skinId);
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->ai, c.ai);
    }
    // Game code hands its participants over in the same form.
    auto a = std::make_shared<game::TPlayer>(roster.getSkinById(61), "Ana", true);
    auto b = std::make_shared<game::TPlayer>(roster.getSkinById(1), "Bo", false);
    open(Level::paramsFor(a, b));
    // Compares the skin pointers, not their ids: the round trip through the parameters must lead
    // back to the same roster entry.
    EXPECT_EQ(level_->player1->skin, a->skin);
    EXPECT_EQ(level_->player1->name, "Ana");
    EXPECT_TRUE(level_->player1->ai);
    EXPECT_EQ(level_->player2->name, "Bo");
    EXPECT_FALSE(level_->player2->ai);
}

TEST(LevelBackground, EveryFrameEquallyLikelyIncludingTheLast) {
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance from
    // run to run.
    eng::Random::seed(11);
    constexpr int frames = 4, draws = 40000;
    // Indexed by frame number, which starts at 1; the two extra slots stand for 0 and 5, just
    // outside the range of four frames. The asserts stop the test before a stray value is used as
    // an index.
    std::array<int, frames + 2> seen{};
    for (int i = 0; i < draws; ++i) {
        int f = Level::pickBackground(frames);
        ASSERT_GE(f, 1);
        ASSERT_LE(f, frames);
        ++seen[f];
    }
    // Each frame should come up 40000 / 4 = 10000 times, give or take 500. A draw that left out
    // the last frame would give it 0 and the others about 13333.
    for (int f = 1; f <= frames; ++f) EXPECT_NEAR(seen[f], draws / frames, draws / frames * 0.05) << "frame " << f;
    EXPECT_EQ(Level::pickBackground(1), 1);
}

}  // namespace
