/*
 * Tests the character roster together with what it keeps in the store: which ids are unlocked,
 * what they cost in rings, and how sets are listed, stepped through and drawn from at random. The
 * roster is a process-wide instance that reads the stored list when it is built, so a test that
 * prepares that list does so before asking for the instance. Changes are checked twice, in the
 * records and in the stored text. Records are shared pointers compared by identity, and a purchase
 * replaces them, so sets have to be fetched again afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/Value.h"
#include "game/progress/RingManager.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

#include "TestSupport.h"

namespace {

using game::SkinManager;
using game::SkinPtr;
using game::Tessal;

class SkinManagerTest : public ::testing::Test {
protected:
    static Tessal& store() { return Tessal::getInstance(); }
    static SkinManager& skins() { return SkinManager::getInstance(); }
    // Comparing the stored list as text covers content, order and repeats at once, as in
    // "[0,1,37]".
    static std::string storedSkins() { return eng::toText(store().loadSO("skins")); }
    // Writes the balance straight to the store, where RingManager::getRings finds it. The braces
    // fix the stored type as a 64-bit integer.
    static void setRings(int n) { store().saveSO("rings", std::int64_t{n}); }

    // Keeps the order of the set, which must hold no null pointers.
    static std::vector<int> ids(const std::vector<SkinPtr>& set) {
        std::vector<int> out;
        for (const SkinPtr& s : set) out.push_back(s->id);
        return out;
    }

    // Kept for its lifetime only: it is built before each test body and destroyed after it, while
    // the tests reach the store through store().
    testsupport::FreshStore store_{"skins"};
};

TEST_F(SkinManagerTest, RosterHasEveryIdOnceInGroupsOfTheRightSize) {
    const int sizes[SkinManager::groupCant] = {15, 8, 14, 8, 14, 5, 7, 4, 1, 8};
    std::set<int> seen;
    int total = 0;
    for (int g = 0; g < SkinManager::groupCant; ++g) {
        // The index comes first and the group second. Each group is tried at its last valid index
        // and at the one just past it.
        EXPECT_TRUE(skins().skinExist(sizes[g] - 1, g)) << "group " << g;
        EXPECT_FALSE(skins().skinExist(sizes[g], g)) << "group " << g;
        EXPECT_EQ(skins().getSkin(sizes[g], g), nullptr);
        int previousId = -1;
        for (int i = 0; i < sizes[g]; ++i) {
            SkinPtr s = skins().getSkin(i, g);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->group, g);
            EXPECT_EQ(s->index, i);
            // Ids rise inside a group but may skip, as 0, 1, 2, 12 in group 0. Starting from -1
            // lets id 0 pass.
            EXPECT_GT(s->id, previousId) << "roster order inside group " << g;
            previousId = s->id;
            EXPECT_TRUE(seen.insert(s->id).second) << "duplicate id " << s->id;
            // Both lookups must give the same object, since shared pointers compare by address and
            // an equal copy would fail.
            EXPECT_EQ(skins().getSkinById(s->id), s);
            ++total;
        }
    }
    EXPECT_EQ(total, 84);

    // 0 to 84 are 85 numbers; less the four gaps that makes 81, and the three ids from 100 up
    // bring it to the 84 counted above.
    std::set<int> expected;
    for (int id = 0; id <= 84; ++id)
        if (id != 3 && id != 4 && id != 5 && id != 24) expected.insert(id);
    expected.insert({100, 101, 150});
    EXPECT_EQ(seen, expected);

    for (int bad : {3, 24, 85, 99, 151, -1}) EXPECT_EQ(skins().getSkinById(bad), nullptr) << bad;
    EXPECT_EQ(skins().getSkin(-1, 0), nullptr);
    EXPECT_EQ(skins().getSkin(0, -1), nullptr);
    EXPECT_EQ(skins().getSkin(0, 10), nullptr);
}

TEST_F(SkinManagerTest, TellingEntriesSitWhereTheRosterPutsThem) {
    struct Case {
        int group, index, id, handFrame;
    };
    // The rows give the group first, whereas getSkin takes the index first. {1, 7, 101, 3}, for
    // one, is the last of the eight entries in group 1.
    const Case cases[] = {
        {0, 0, 0, 1},   {0, 1, 1, 2},   {0, 8, 32, 10}, {0, 14, 57, 3}, {1, 5, 48, 14},
        {1, 7, 101, 3}, {2, 3, 37, 7},  {2, 9, 77, 6},  {2, 13, 81, 1}, {3, 7, 65, 1},
        {4, 0, 6, 3},   {5, 2, 50, 1},  {5, 4, 150, 1}, {6, 2, 39, 5},  {6, 5, 82, 4},
        {7, 3, 83, 1},  {8, 0, 56, 2},  {9, 7, 74, 10},
    };
    for (const Case& c : cases) {
        SkinPtr s = skins().getSkin(c.index, c.group);
        ASSERT_NE(s, nullptr) << "id " << c.id;
        EXPECT_EQ(s->id, c.id);
        EXPECT_EQ(s->handFrame, c.handFrame) << "id " << c.id;
    }

    EXPECT_EQ(skins().getSkinById(0)->frame, "Thumbo");
    EXPECT_EQ(skins().getSkinById(0)->name, "Thumbo");
    EXPECT_EQ(skins().getSkinById(1)->frame, "Pollex");
    EXPECT_EQ(skins().getSkinById(1)->name, "Pollex");

    // Frame labels address the costume layer, so they must be unique plain labels.
    std::set<std::string> frames;
    for (const SkinPtr& s : skins().getAllSkins()) {
        EXPECT_FALSE(s->name.empty()) << s->id;
        ASSERT_FALSE(s->frame.empty()) << s->id;
        // The cast matters because std::isupper is undefined for a negative char.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s->frame[0]))) << s->frame;
        EXPECT_TRUE(std::all_of(s->frame.begin(), s->frame.end(),
                                [](unsigned char ch) { return std::isalnum(ch); }))
            << s->frame;
        EXPECT_TRUE(frames.insert(s->frame).second) << s->frame;
    }
    // The default listing leaves out the hidden character, so 83 of the 84 labels are gathered.
    // The next check shows that the hidden one's label is not among them.
    EXPECT_EQ(frames.size(), 83u);
    EXPECT_EQ(frames.count(skins().getSkinById(56)->frame), 0u);
}

TEST_F(SkinManagerTest, FreshStoreUnlocksOnlyTheTwoDefaults) {
    SkinManager& sm = skins();
    EXPECT_EQ(storedSkins(), "[0,1]");
    EXPECT_EQ(sm.getUnlockedCount(), 2);
    // -1 asks for all groups, and true keeps only the unlocked characters.
    EXPECT_EQ(ids(sm.getAllSkins(-1, true)), (std::vector<int>{0, 1}));
    EXPECT_TRUE(sm.getAllSkins(2, true).empty());
    // The unlocked cost is the sum of the prices of the unlocked characters. A freshly built
    // roster charges buildCost for each; updateCost then sets a flat 1000, which makes 2000 for
    // the two defaults.
    EXPECT_EQ(sm.getUnlockedCost(), 2 * SkinManager::buildCost);
    sm.updateCost();
    EXPECT_EQ(sm.getUnlockedCost(), 2000);
    for (const SkinPtr& s : sm.getAllSkins()) EXPECT_EQ(s->cost, 1000) << s->id;
}

TEST_F(SkinManagerTest, HiddenCharacterStaysOutOfListsUntilUnlocked) {
    SkinManager& sm = skins();
    std::vector<SkinPtr> all = sm.getAllSkins(-1);
    EXPECT_EQ(all.size(), 83u);
    // Group 8 consists of id 56 alone, so its list is empty while that character is hidden.
    EXPECT_TRUE(sm.getAllSkins(8).empty());
    EXPECT_TRUE(sm.getSkinById(56)->hidden);
    ASSERT_FALSE(all.empty());
    // Group 0 first, each group in roster order.
    EXPECT_EQ((std::vector<int>{all[0]->id, all[1]->id, all[2]->id, all[3]->id}),
              (std::vector<int>{0, 1, 2, 12}));
    // Group 0 fills positions 0 to 14, so position 15 is the first entry of group 1.
    EXPECT_EQ(all[15]->id, 11);
    EXPECT_EQ(all.back()->id, 74);
    EXPECT_TRUE(sm.getAllSkins(10).empty());

    // Unlocking also clears the hidden flag, which brings the full list to 84.
    sm.forceUnlock(56);
    EXPECT_EQ(sm.getAllSkins(-1).size(), 84u);
    ASSERT_EQ(sm.getAllSkins(8).size(), 1u);
    EXPECT_FALSE(sm.getAllSkins(8)[0]->hidden);
    EXPECT_EQ(storedSkins(), "[0,1,56]");
}

TEST_F(SkinManagerTest, BuyingNeedsTheWholePriceAndAppendsTheId) {
    SkinManager& sm = skins();
    // Sets the flat price of 1000, which the balances 999 and 1000 then test from both sides.
    sm.updateCost();
    setRings(999);
    // A refused purchase must leave the rings, the stored list and the lock as they were.
    EXPECT_FALSE(sm.buySkin(37));
    EXPECT_EQ(game::RingManager::getRings(), 999);
    EXPECT_EQ(storedSkins(), "[0,1]");
    EXPECT_TRUE(sm.getSkinById(37)->locked);

    setRings(1000);
    EXPECT_TRUE(sm.buySkin(37));
    EXPECT_EQ(game::RingManager::getRings(), 0);
    EXPECT_EQ(storedSkins(), "[0,1,37]");
    EXPECT_FALSE(sm.getSkinById(37)->locked);
    EXPECT_EQ(sm.getUnlockedCount(), 3);
    // The purchase leaves the flat price in place for the next one.
    EXPECT_EQ(sm.getUnlockedCost(), 3000);

    setRings(2500);
    // Exactly one price is taken: 2500 - 1000 = 1500.
    EXPECT_TRUE(sm.buySkin(150));
    EXPECT_EQ(game::RingManager::getRings(), 1500);
    EXPECT_EQ(storedSkins(), "[0,1,37,150]");
}

TEST_F(SkinManagerTest, BuyingRereadsTheStoredList) {
    SkinManager& sm = skins();
    sm.updateCost();
    // Written behind the roster's back, as another screen's unlock would be.
    store().saveSO("skins", std::string("[0,1,40]"));
    setRings(1000);
    // The purchase starts from the stored list, so 40 survives and is unlocked in the roster too.
    // 12 goes to the end: the list keeps the order of unlocking and is not sorted.
    ASSERT_TRUE(sm.buySkin(12));
    EXPECT_EQ(storedSkins(), "[0,1,40,12]");
    EXPECT_FALSE(sm.getSkinById(40)->locked);
}

TEST_F(SkinManagerTest, ForcedUnlockIsFreeAndNeverDuplicates) {
    SkinManager& sm = skins();
    sm.updateCost();
    setRings(200);
    // Id 1 is a default and already in the list, so nothing is appended.
    sm.forceUnlock(1);
    EXPECT_EQ(storedSkins(), "[0,1]");

    // The balance of 200 is below the price, yet the unlock goes through and the rings stay
    // untouched.
    sm.forceUnlock(80);
    EXPECT_EQ(storedSkins(), "[0,1,80]");
    sm.forceUnlock(80);
    EXPECT_EQ(storedSkins(), "[0,1,80]");
    EXPECT_FALSE(sm.getSkinById(80)->locked);
    EXPECT_EQ(game::RingManager::getRings(), 200);
    // The rebuild restores the build price until the menu's next updateCost.
    EXPECT_EQ(sm.getUnlockedCost(), 3 * SkinManager::buildCost);
}

TEST_F(SkinManagerTest, StoredListIsAppliedByANewRoster) {
    // Saved before this test first calls skins(), so that the roster finds the list while it is
    // being built.
    store().saveSO("skins", std::string("[0,1,40,999,56]"));
    SkinManager& sm = skins();
    EXPECT_FALSE(sm.getSkinById(40)->locked);
    EXPECT_FALSE(sm.getSkinById(56)->locked);
    EXPECT_FALSE(sm.getSkinById(56)->hidden);
    EXPECT_TRUE(sm.getSkinById(41)->locked);
    // An id naming no character still counts.
    EXPECT_EQ(sm.getUnlockedCount(), 5);
    EXPECT_EQ(storedSkins(), "[0,1,40,999,56]");

    sm.forceUnlock(61);
    // Dropping the instance makes the next skins() build another from the store, which shows that
    // the unlock of 61 was saved and not just held in memory.
    SkinManager::resetForTests();
    EXPECT_FALSE(skins().getSkinById(61)->locked);
}

TEST_F(SkinManagerTest, DamagedStoredListKeepsEveryReadableIdAndIsRewrittenOnlyByAChange) {
    // Whole numbers written as fractions count, so 37.0 reads as 37; strings, nested lists, 1.5
    // and null are skipped. 99999999999 does not fit an int and is dropped, while -7 is kept. The
    // defaults 0 and 1 are put first even when the text lacks one, so "[37,0]" reads as 0, 1, 37.
    // A text that breaks off gives the ids before the break, and a value that is no list gives the
    // defaults alone.
    const struct {
        eng::Value stored;
        std::vector<int> unlocked;  // in unlock order
    } cases[] = {
        {std::string("[0,1,37.0,12]"), {0, 1, 37, 12}},
        {std::string("[0,1,40,\"x\",[3],1.5,null,56]"), {0, 1, 40, 56}},
        {std::string("[0,1,99999999999,-7]"), {0, 1, -7}},
        {std::string("[37,0]"), {0, 1, 37}},
        {std::string("[0,1,12,37"), {0, 1, 12, 37}},           // cut off
        {std::string(" [0, 1, 40 ,x, 5.0 ,56]tail"), {0, 1, 40, 5, 56}},
        {std::string("[0,1,"), {0, 1}},
        {std::string("not json"), {0, 1}},
        {std::string("{\"a\":1}"), {0, 1}},
        {std::string("7"), {0, 1}},
        {std::int64_t{7}, {0, 1}},
        {true, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(eng::toText(c.stored));
        // The old roster has to go before the new list is read: the instance fetched two lines
        // further down is built from the value saved in between.
        SkinManager::resetForTests();
        store().saveSO("skins", c.stored);
        SkinManager& sm = skins();
        EXPECT_EQ(sm.getUnlockedCount(), static_cast<int>(c.unlocked.size()));
        std::vector<int> shown = ids(sm.getAllSkins(-1, true));
        for (int id : c.unlocked) {
            // -7 and 5 count as unlocked but belong to no record, so they cannot turn up in a
            // listing.
            if (!sm.getSkinById(id)) continue;  // names no character
            EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
        }
        EXPECT_EQ(store().loadSO("skins"), c.stored) << "a read rewrote the list";
        // 0 is unlocked in every row, so this changes nothing, and the damaged value must stay
        // exactly as it was stored.
        sm.forceUnlock(0);
        EXPECT_EQ(store().loadSO("skins"), c.stored) << "an unlock that changes nothing rewrote the list";

        // The next change writes what was read, with its own id after it.
        sm.forceUnlock(80);
        // The first real change stores the readable ids in clean form: the row "[37,0]" ends as
        // "[0,1,37,80]".
        std::vector<int> expected = c.unlocked;
        expected.push_back(80);
        EXPECT_EQ(storedSkins(), nlohmann::json(expected).dump());
    }

    // Damage that appears after the roster is built is read the same way.
    SkinManager& sm = skins();
    store().saveSO("skins", std::string("[0,1,14,7"));
    // The count follows the store without a new roster: the broken text still yields 0, 1, 14 and
    // 7.
    EXPECT_EQ(sm.getUnlockedCount(), 4);
    // The last forced unlock in the loop rebuilt the roster at the build price, so the flat price
    // must be set again before 1000 rings are spent.
    sm.updateCost();
    setRings(1000);
    EXPECT_TRUE(sm.buySkin(61));
    EXPECT_EQ(storedSkins(), "[0,1,14,7,61]");
}

TEST_F(SkinManagerTest, ResetAfterAWipeWritesTheDefaultsAgain) {
    SkinManager& sm = skins();
    sm.forceUnlock(37);
    store().clearSO();
    EXPECT_FALSE(store().existSO("skins"));
    // With no list in the store, the count falls back to the two defaults.
    EXPECT_EQ(sm.getUnlockedCount(), 2);
    // Besides writing the defaults, reset must lock 37 again, which was unlocked before the wipe.
    sm.reset();
    EXPECT_EQ(storedSkins(), "[0,1]");
    EXPECT_TRUE(sm.getSkinById(37)->locked);
    EXPECT_FALSE(sm.getSkinById(0)->locked);
    EXPECT_EQ(sm.getUnlockedCount(), 2);
}

TEST_F(SkinManagerTest, StepsThroughASetWrappingAtBothEnds) {
    std::vector<SkinPtr> set = skins().getAllSkins(2);
    ASSERT_EQ(set.size(), 14u);
    EXPECT_EQ(SkinManager::getNextFromSet(set.back(), set), set.front());
    EXPECT_EQ(SkinManager::getPreviousFromSet(set.front(), set), set.back());
    EXPECT_EQ(SkinManager::getNextFromSet(set[3], set), set[4]);
    EXPECT_EQ(SkinManager::getPreviousFromSet(set[3], set), set[2]);

    // Membership is by identity: an equal copy is not in the set.
    auto copy = std::make_shared<game::Skin>(*set[5]);
    // The results for a non-member match a position of -1: the next one is 0, and the previous one
    // is -2, which wraps to size - 2, here 12. A null pointer is treated the same way.
    EXPECT_EQ(SkinManager::getNextFromSet(copy, set), set[0]);
    EXPECT_EQ(SkinManager::getPreviousFromSet(copy, set), set[set.size() - 2]);
    EXPECT_EQ(SkinManager::getNextFromSet(nullptr, set), set[0]);

    std::vector<SkinPtr> one = skins().getAllSkins(7);
    // In a set of one, each step leads back to the same member, and a non-member lands on it too.
    one.resize(1);
    EXPECT_EQ(SkinManager::getNextFromSet(one[0], one), one[0]);
    EXPECT_EQ(SkinManager::getPreviousFromSet(one[0], one), one[0]);
    EXPECT_EQ(SkinManager::getPreviousFromSet(copy, one), one[0]);
    // An empty set has nothing to return, so both directions give null.
    EXPECT_EQ(SkinManager::getNextFromSet(copy, {}), nullptr);
    EXPECT_EQ(SkinManager::getPreviousFromSet(copy, {}), nullptr);
}

TEST_F(SkinManagerTest, RecordsHeldAcrossAPurchaseAreNoLongerMembers) {
    SkinManager& sm = skins();
    // Taken before the purchase on purpose: these pointers keep the old records alive after the
    // roster has replaced them.
    std::vector<SkinPtr> before = sm.getAllSkins(0);
    sm.updateCost();
    setRings(1000);
    ASSERT_TRUE(sm.buySkin(40));
    std::vector<SkinPtr> after = sm.getAllSkins(0);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(before[9]->id, after[9]->id);
    // The same character sits at the same position, but in a new record.
    EXPECT_NE(before[9], after[9]);
    // The old record of 40 was itself marked unlocked before it was replaced.
    EXPECT_FALSE(before[9]->locked);
    // An old record is no member of the new set, so stepping starts at position 0 or at size - 2
    // instead of beside position 9. Code that keeps a record across a purchase has to look it up
    // again by id.
    EXPECT_EQ(SkinManager::getNextFromSet(before[9], after), after[0]);
    EXPECT_EQ(SkinManager::getPreviousFromSet(before[9], after), after[after.size() - 2]);
}

TEST_F(SkinManagerTest, GroupNamesComeFromTheStringTables) {
    // The string tables are shared by the whole process, so they are reset here and again at the
    // end to keep the chosen language out of other tests.
    game::StringManager::resetForTests();
    game::StringManager::getInstance().changeLanguage("EN");
    EXPECT_EQ(skins().getGroupName(-1), "ALL");
    EXPECT_EQ(skins().getGroupName(0), "CLASSIC");
    EXPECT_EQ(skins().getGroupName(4), "WORLD");
    EXPECT_EQ(skins().getGroupName(9), "CHRISTMAS");
    // The group names follow the language change at once, without a rebuild of the roster.
    game::StringManager::getInstance().changeLanguage("ES");
    EXPECT_EQ(skins().getGroupName(-1), "TODOS");
    EXPECT_EQ(skins().getGroupName(4), "MUNDO");
    game::StringManager::resetForTests();
}

TEST_F(SkinManagerTest, RandomPicksTakeTheWholePartOfDrawTimesSize) {
    SkinManager& sm = skins();
    // Picks from a set pass over locked members, so the whole group is unlocked first; then a
    // single draw decides and its index can be predicted. The sets are fetched after the loop
    // because they are compared by identity.
    for (const SkinPtr& s : sm.getAllSkins(9)) sm.forceUnlock(s->id);
    std::vector<SkinPtr> all = sm.getAllSkins();
    std::vector<SkinPtr> christmas = sm.getAllSkins(9);
    // Enough draws that a rounded or shifted index would show.
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        // Seeding again with the same number repeats the draw, so r is the value that each pick
        // will use. With 8 members a draw of 0.99 gives 7.92 and so index 7, where rounding would
        // give 8, past the end.
        eng::Random::seed(seed);
        double r = eng::Random::next();
        eng::Random::seed(seed);
        EXPECT_EQ(sm.getRandomIncludeLocked(), all[static_cast<std::size_t>(r * all.size())]);
        eng::Random::seed(seed);
        EXPECT_EQ(SkinManager::getRandomFromSet(christmas),
                  christmas[static_cast<std::size_t>(r * christmas.size())]);
        eng::Random::seed(seed);
        EXPECT_EQ(sm.getRandomSkin(9), christmas[static_cast<std::size_t>(r * christmas.size())]);
    }
}

TEST_F(SkinManagerTest, RandomUnlockedPicksNeverReturnALockedCharacter) {
    SkinManager& sm = skins();
    sm.forceUnlock(37);
    sm.forceUnlock(150);
    // A fixed seed makes the run repeatable, so whether 400 draws reach all four unlocked ids does
    // not vary between runs.
    eng::Random::seed(2024);
    std::set<int> picked;
    for (int i = 0; i < 400; ++i) {
        SkinPtr s = sm.getRandomSkin();
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(s->locked) << s->id;
        picked.insert(s->id);
        // 37 is the only unlocked member of group 2, so this pick has a single possible result.
        SkinPtr fromSet = SkinManager::getRandomFromSet(sm.getAllSkins(2));
        ASSERT_EQ(fromSet->id, 37);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 37, 150}));

    bool sawLocked = false;
    for (int i = 0; i < 400; ++i) {
        SkinPtr s = sm.getRandomIncludeLocked();
        // Locked characters may come up here, but the hidden one may not.
        ASSERT_FALSE(s->hidden);
        sawLocked = sawLocked || s->locked;
    }
    EXPECT_TRUE(sawLocked);
}

TEST_F(SkinManagerTest, RandomPickFromASetWithoutUnlockedMembersReturns) {
    SkinManager& sm = skins();
    std::vector<SkinPtr> locked = sm.getAllSkins(9);
    // With no unlocked member to choose, the pick settles for the first one, although it is
    // locked. getRandomSkin does the same for its group.
    EXPECT_EQ(SkinManager::getRandomFromSet(locked), locked.front());
    EXPECT_EQ(sm.getRandomSkin(9), sm.getSkin(0, 9));
    EXPECT_EQ(SkinManager::getRandomFromSet({}), nullptr);
    // Group 8 lists nothing while its only member is hidden, so the picks have an empty set and
    // return null.
    EXPECT_EQ(sm.getRandomSkin(8), nullptr);
    EXPECT_EQ(sm.getRandomIncludeLocked(8), nullptr);
}

}  // namespace
