#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/skins/SkinManager.h"
#include "rules/Match.h"
#include "rules/Roster.h"

#include "TestSupport.h"

namespace {

using rules::Match;

// Fast pauses, and hold counters of 3 frames.
Match quickMatch() { return Match({2, 2, 2}, [] { return 0.1; }); }

void runUntil(Match& m, Match::Phase phase, int limit = 1000) {
    for (int i = 0; i < limit && m.phase() != phase; ++i) m.step();
    ASSERT_EQ(m.phase(), phase);
}

// The first player attacks, the second counters and holds: the same numbers as the
// offline exchange (16 damage frames, the 17th breaks the pin).
TEST(RulesMatch, PinFromFullStrengthDealsSixteenFramesOfDamage) {
    Match m = quickMatch();
    runUntil(m, Match::Phase::Fight);
    m.press(0);
    EXPECT_EQ(m.letter(), "l");
    m.press(1);
    EXPECT_EQ(m.letter(), "R");
    for (int i = 0; i < 16; ++i) m.step();
    EXPECT_EQ(m.health(0), 22);  // 50 - 28.8, rounded up
    EXPECT_EQ(m.letter(), "R");
    m.step();
    EXPECT_EQ(m.letter(), "r");  // the exhausted pinner is left attacking
    EXPECT_EQ(m.strength(0), 100);
    EXPECT_EQ(m.strength(1), 0);
}

TEST(RulesMatch, PressesOutsideTheFightChangeNothing) {
    Match m = quickMatch();
    const auto before = m.revision();
    m.press(0);
    m.release(0);
    EXPECT_EQ(m.letter(), "n");
    EXPECT_EQ(m.revision(), before);
}

// Pins until a knock-out, round after round: the match ends after two round wins of
// the same player, with the rounds in between reset to full health.
TEST(RulesMatch, TwoKnockOutsEndTheMatch) {
    Match m = quickMatch();
    for (int round = 0; round < 2; ++round) {
        runUntil(m, Match::Phase::Fight);
        EXPECT_EQ(m.health(0), 50);
        EXPECT_EQ(m.health(1), 50);
        EXPECT_EQ(m.winner(), -1);
        // The second attacks, the first counters at full strength and holds; after a
        // broken pin the first lets go and both rest to full strength.
        for (int frame = 0; frame < 2000 && m.phase() == Match::Phase::Fight; ++frame) {
            const bool rested = m.strength(0) == 100 && m.strength(1) == 100;
            if (m.letter() == "n" && rested) m.press(1);
            if (m.letter() == "r") m.press(0);
            if (m.letter() == "l") m.release(0);
            m.step();
        }
        EXPECT_LE(m.health(1), 0);
        EXPECT_EQ(m.roundsWon(0), round + 1);
    }
    runUntil(m, Match::Phase::Over);
    EXPECT_EQ(m.winner(), 0);
}

TEST(RulesMatch, ALeaverLosesEveryRoundLeft) {
    for (int leaver : {0, 1}) {
        Match m = quickMatch();
        runUntil(m, Match::Phase::Fight);
        m.forfeit(leaver);
        m.step();
        EXPECT_LE(m.health(leaver), 0);
        EXPECT_GT(m.health(1 - leaver), 0);
        runUntil(m, Match::Phase::Over);
        EXPECT_EQ(m.winner(), 1 - leaver);
        EXPECT_EQ(m.roundsWon(1 - leaver), 2);
    }
}

TEST(RulesMatch, ReleaseWaitsForTheHoldCounter) {
    Match m = quickMatch();
    runUntil(m, Match::Phase::Fight);
    m.press(0);
    m.release(0);
    m.step();
    m.step();
    EXPECT_EQ(m.letter(), "l");
    m.step();
    EXPECT_EQ(m.letter(), "n");
}

TEST(RulesRoster, IdsAreTheGameRoster) {
    testsupport::FreshStore store{"rules-roster"};
    game::SkinManager::resetForTests();
    std::vector<int> game;
    for (int id = -5; id < 300; ++id)
        if (game::SkinManager::getInstance().getSkinById(id)) game.push_back(id);
    const auto ids = rules::Roster::ids();
    EXPECT_EQ(game, std::vector<int>(ids.begin(), ids.end()));
    for (int id : {-1, 3, 24, 85, 99, 102, 151}) EXPECT_FALSE(rules::Roster::isId(id)) << id;
    for (int id : {0, 150, 101}) EXPECT_TRUE(rules::Roster::isId(id)) << id;
}

}  // namespace
