/*
 * Checks the new-day test and the label writer against a fresh store and a date set by hand.
 * isNewDay() compares today's day of the month with the stored "day" and stores today's when they
 * differ, so each call changes what the next one sees.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/TextField.h"
#include "engine/Value.h"
#include "game/shell/Tessal.h"
#include "game/shell/Utils.h"

#include "TestSupport.h"

namespace {

using eng::Value;
using game::Tessal;
using game::Utils;

class UtilsTest : public ::testing::Test {
protected:
    // The date belongs to the shared clock and would otherwise leak into other tests.
    void TearDown() override { eng::Clock::reset(); }
    static Tessal& t() { return Tessal::getInstance(); }

    testsupport::FreshStore store_{"utils"};
};

TEST_F(UtilsTest, NewDayComparesOnlyTheDayOfTheMonth) {
    struct Step {
        eng::Date date;
        bool newDay;
    };
    // The order matters: each launch is judged against the day the previous one left in the store.
    const std::vector<Step> launches = {
        {{2024, 3, 5}, true},    // no "day" yet
        {{2024, 3, 5}, false},   // same day again
        {{2024, 4, 5}, false},   // next month, same day of the month
        {{2025, 4, 5}, false},
        {{2025, 4, 6}, true},
        {{2025, 4, 6}, false},
        {{2025, 5, 1}, true},
    };
    for (auto& s : launches) {
        SCOPED_TRACE(std::to_string(s.date.year) + "-" + std::to_string(s.date.month) + "-" +
                     std::to_string(s.date.day));
        eng::Clock::setDate(s.date);
        EXPECT_EQ(Utils::isNewDay(), s.newDay);
        EXPECT_EQ(t().loadSO("day"), Value(std::int64_t{s.date.day}));
    }
}

TEST_F(UtilsTest, StoredDayOfAnotherTypeIsReadAsAWholeNumber) {
    eng::Clock::setDate({2024, 3, 12});
    struct Case {
        Value stored;
        bool newDay;
    };
    const std::vector<Case> cases = {
        {std::string("12"), false}, {12.0, false}, {std::string("abc"), true},
        {std::string(""), true},    {true, true},  {std::int64_t{11}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(eng::typeName(c.stored)) + " " + eng::toText(c.stored));
        t().saveSO("day", c.stored);
        EXPECT_EQ(Utils::isNewDay(), c.newDay);
        // A stored day that matches keeps its type, so the text "12" stays text. "abc" reads as 0
        // and true as 1; both differ from 12 and are replaced by the integer.
        EXPECT_EQ(t().loadSO("day"), c.newDay ? Value(std::int64_t{12}) : c.stored);
    }
}

TEST_F(UtilsTest, SetLabelWritesTheTextUnchanged) {
    eng::TextField field;
    Utils::setLabel("G_4", field);
    EXPECT_EQ(field.getText(), "G_4");
}

}  // namespace
