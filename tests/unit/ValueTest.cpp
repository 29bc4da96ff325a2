/*
 * Checks that a value of whatever stored type can be read as an integer, a real, a text or a
 * boolean without failing, and that a real survives the trip through text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace {

using eng::Value;

TEST(ValueTest, ConversionsNeverFailAndGiveTheCallersDefaults) {
    struct Case {
        Value v;
        std::int64_t asInt;
        double asReal;
        std::string asText;
        bool asBool;
        const char* type;
    };
    // Reals lose their fraction towards zero, so -2.75 becomes -2, and numbers too large for the
    // integer stop at its maximum. Text is read as far as it looks like a number: " 12.7s" gives
    // 12.7, "abc" gives 0. As a boolean, empty text, "0" and "false" are false, while "abc" is
    // true although its number is 0.
    const std::vector<Case> cases = {
        {Value{}, 0, 0.0, "", false, "absent"},
        {true, 1, 1.0, "true", true, "boolean"},
        {false, 0, 0.0, "false", false, "boolean"},
        {std::int64_t{-42}, -42, -42.0, "-42", true, "integer"},
        {3.0, 3, 3.0, "3", true, "real"},
        {-2.75, -2, -2.75, "-2.75", true, "real"},
        {0.1, 0, 0.1, "0.1", true, "real"},
        {std::string("12"), 12, 12.0, "12", true, "text"},
        {std::string(" 12.7s"), 12, 12.7, " 12.7s", true, "text"},
        {std::string("-7"), -7, -7.0, "-7", true, "text"},
        {std::string("abc"), 0, 0.0, "abc", true, "text"},
        {std::string(""), 0, 0.0, "", false, "text"},
        {std::string("false"), 0, 0.0, "false", false, "text"},
        {std::string("0"), 0, 0.0, "0", false, "text"},
        {std::string("99999999999999999999999"), std::numeric_limits<std::int64_t>::max(), 1e23,
         "99999999999999999999999", true, "text"},
        {1e300, std::numeric_limits<std::int64_t>::max(), 1e300, "1e+300", true, "real"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(eng::toText(c.v) + " as " + c.type);
        EXPECT_EQ(eng::toInt(c.v), c.asInt);
        EXPECT_DOUBLE_EQ(eng::toReal(c.v), c.asReal);
        EXPECT_EQ(eng::toText(c.v), c.asText);
        EXPECT_EQ(eng::toBool(c.v), c.asBool);
        EXPECT_STREQ(eng::typeName(c.v), c.type);
    }
}

TEST(ValueTest, RealTextReadsBackToTheSameReal) {
    for (double d : {0.1, 1.0 / 3.0, 12.345, 1e-9, 123456789.125}) {
        Value text = eng::toText(Value{d});
        // Compared exactly: the text must carry enough digits to restore the same bits, even for
        // 1/3.
        EXPECT_EQ(eng::toReal(text), d) << eng::toText(text);
    }
}

}  // namespace
