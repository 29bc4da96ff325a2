// The versus screen on the shipped art: confirming, the double confirm, buying.
#include <gtest/gtest.h>

#include "engine/TextField.h"
#include "game/screens/Versus.h"
#include "game/skins/SkinManager.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

class VersusTest : public GameFixture {
protected:
    game::Versus& versus(bool pvscpu) {
        EXPECT_TRUE(open("Versus", {{"pvscpu", pvscpu}}));
        // The cast to a reference throws if another screen is current, so a failed opening cannot
        // go on with the wrong type. The reference is good only while this screen stays open.
        return dynamic_cast<game::Versus&>(*game::Game::instance->currentScreen());
    }
    // Taps that wait for the hide and show effects to settle.
    void press(const eng::DisplayObjectPtr& o) {
        tap(o);
        frames(20);
    }
    bool doubleShown(game::Versus& v) { return v._asset->getDescendant("confirmDouble")->isVisible(); }
};

// Plays short strings of taps on a fresh versus screen and checks what they lead to. A computer
// side needs no confirm of its own, but switching a side to the computer does not start the match
// by itself: it brings up the double confirm, as in "Lr", and "D" then starts it.
TEST_F(VersusTest, TheMatchOpensOnlyWhenBothSidesAreDone) {
    // Taps on: 'L' left confirm, 'R' right confirm, 'l'/'r' a side's computer toggle,
    // 'D' the double confirm.
    struct Case {
        const char* name;
        bool pvscpu;
        const char* taps;
        bool doubleAfter;
        bool starts;
        bool leftAi, rightAi;
    };
    const Case cases[] = {
        {"person against the computer", true, "L", false, true, false, true},
        {"two persons", false, "LR", false, true, false, false},
        {"one person confirmed", false, "L", false, false, false, false},
        {"confirmed, then the other side to the computer", false, "Lr", true, false, false, true},
        {"and then the double confirm", false, "LrD", false, true, false, true},
        {"both sides to the computer", false, "lr", true, false, true, true},
        {"computer against computer", false, "lrD", false, true, true, true},
        {"the computer back to a person", true, "r", false, false, false, false},
    };
    // The game starts once; opening the screen again gives each case its own sides and buttons.
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& v = versus(c.pvscpu);
        EXPECT_FALSE(doubleShown(v)) << "never shown at the start";
        const std::string taps = c.taps;
        for (char t : taps) {
            if (t == 'D') {
                // The button has to be on screen before it is tapped, or the case would pass
                // without showing that a player could reach it.
                EXPECT_TRUE(doubleShown(v));
                press(v._asset->getDescendant("confirmDouble"));
            } else {
                // Capitals tap a side's confirm and small letters its computer toggle; L and l are
                // the left side, index 0.
                const int side = (t == 'L' || t == 'l') ? 0 : 1;
                press(t == 'L' || t == 'R' ? v.sides[side].confirm : v.sides[side].toggleAi);
            }
        }
        EXPECT_EQ(doubleShown(v), c.doubleAfter);
        EXPECT_EQ(v._removed, c.starts);
        EXPECT_EQ(v.sides[0].tplayer->ai, c.leftAi);
        EXPECT_EQ(v.sides[1].tplayer->ai, c.rightAi);
        if (c.starts) {
            // 1.5 s later, not before; the roulette slows meanwhile.
            frames(80);
            EXPECT_EQ(screen(), "Versus");
            // The roulette belongs to a computer on the right, so its timer is looked at only in
            // those cases. A longer delay means slower turns.
            if (c.rightAi) {
                EXPECT_GT(v.timer2->delay(), game::Versus::ROULETTE_MS * 1.6);
            }
            ASSERT_TRUE(untilScreen("Level", 60));
        }
        if (!c.starts) {
            EXPECT_EQ(screen(), "Versus");
        }
    }
}

TEST_F(VersusTest, ABuyRebuildsBothSidesAndTheBuyerStillConfirms) {
    boot();
    auto& v = versus(false);
    auto& left = v.sides[0];
    // The last of the left set is the next character to buy.
    while (!left.tplayer->skin->locked) press(left.next);
    // Kept by id, because the purchase rebuilds the sets and the same character has to be found in
    // them again.
    const int bought = left.tplayer->skin->id;
    // A locked character shows its price where an unlocked one shows its name, so the same label
    // tells below that the purchase went through.
    ASSERT_EQ(left.nombreLabel->getText(), std::to_string(left.tplayer->skin->cost));
    const int rings = game::RingManager::getRings();
    // Taken from the right side but compared with both, so the two sets have to start out equally
    // long.
    const size_t before = v.sides[1].skinSet.size();

    // The first tap on a locked character only buys it, at the flat price.
    press(left.confirm);
    EXPECT_EQ(game::RingManager::getRings(), rings - game::SkinManager::flatCost);
    EXPECT_FALSE(left.isConfirmed) << "a second tap confirms";
    EXPECT_FALSE(left.tplayer->skin->locked);
    EXPECT_EQ(left.tplayer->skin->id, bought);
    EXPECT_EQ(left.nombreLabel->getText(), left.tplayer->skin->name);
    for (auto& side : v.sides) {
        // The set grows by one: the bought character stays among the unlocked ones and the next
        // locked one takes its place at the end.
        ASSERT_EQ(side.skinSet.size(), before + 1);
        auto& set = side.skinSet;
        EXPECT_EQ(set[set.size() - 2]->id, bought) << "among the unlocked members";
        EXPECT_TRUE(set.back()->locked) << "and the next locked one at the end";
    }
    press(left.confirm);
    EXPECT_TRUE(left.isConfirmed);
}

// With no rings the purchase fails and the locked character merely stays selected. It must not
// follow the player out of the screen.
TEST_F(VersusTest, AShortBalanceBuysNothingAndHomePutsLockedPicksBack) {
    boot();
    // Takes away the whole balance, so no price can be met.
    game::RingManager::removeRings(game::RingManager::getRings());
    auto& v = versus(false);
    auto& left = v.sides[0];
    while (!left.tplayer->skin->locked) press(left.next);
    press(left.confirm);
    EXPECT_TRUE(left.tplayer->skin->locked);
    EXPECT_FALSE(left.isConfirmed);
    press(v._asset->getDescendant("homeBT"));
    ASSERT_TRUE(untilScreen("Menu"));
    // PLAYER_L outlives the screen. Leaving puts character 0 back, so a match started later does
    // not begin with a character that was never bought.
    EXPECT_EQ(game::Game::PLAYER_L->skin->id, 0);
}

}  // namespace
