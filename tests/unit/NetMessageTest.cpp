/*
 * Checks the binary form of a network message from both sides: what encode() writes must come back
 * from decode() with the same values and types, and bytes that are malformed, of an unsupported
 * kind or over the size limits must give no message at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/NetMessage.h"

namespace {

using eng::NetMessage;

TEST(NetMessage, ValuesKeepTheirTypes) {
    // The two integer extremes and the empty text are the values most easily lost in encoding.
    const NetMessage m("update", {std::string("L"), 50, -3, INT32_MAX, INT32_MIN, true, false, std::string("")});
    auto back = NetMessage::decode(m.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type(), "update");
    EXPECT_EQ(back->values(), m.values());
    EXPECT_EQ(back->getString(0), "L");
    EXPECT_EQ(back->getInt(2), -3);
    EXPECT_TRUE(back->getBoolean(5));
    // The wrong type, or a value past the end, reads as empty.
    EXPECT_EQ(back->getInt(0), 0);
    EXPECT_EQ(back->getString(1), "");
    EXPECT_FALSE(back->getBoolean(1));
    EXPECT_EQ(back->getInt(99), 0);
}

// The bytes a peer could send that are not a message of ours.
TEST(NetMessage, GarbageIsRefused) {
    // Explicit lengths keep the zero bytes that would otherwise end a text early. The truncated
    // text is split in two because "ab" would be read as part of the hex escape.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"a bare text", "\xa1x"},
        {"an empty array", "\x90"},
        {"a number for the type", std::string("\x92\x01\x02", 3)},
        {"a float value", std::string("\x92\xa1x\xcb\x3f\xf0\0\0\0\0\0\0", 12)},
        {"a map value", std::string("\x92\xa1x\x80", 4)},
        {"nil", std::string("\x92\xa1x\xc0", 4)},
        {"past 32 bits", std::string("\x92\xa1x\xce\x80\0\0\0", 8)},
        {"below 32 bits", std::string("\x92\xa1x\xd3\xff\xff\xff\xff\x7f\xff\xff\xff", 12)},
        {"a truncated text", std::string("\x92\xa1x\xa5" "ab", 6)},
        {"bytes left over", std::string("\x91\xa1x\x01", 4)},
        {"an array inside", std::string("\x92\xa1x\x91\x01", 5)},
        {"a long array header", std::string("\xdd\xff\xff\xff\xff", 5)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(NetMessage::decode(bytes)) << what;
    // One value over the limit still encodes; the refusal comes from decode().
    std::vector<eng::NetValue> many(NetMessage::MAX_VALUES + 1, eng::NetValue(1));
    EXPECT_FALSE(NetMessage::decode(NetMessage("x", many).encode()));
    EXPECT_FALSE(NetMessage::decode(NetMessage("x", {std::string(NetMessage::MAX_TEXT + 1, 'a')}).encode()));
    // Exactly MAX_VALUES is accepted, so the limit is inclusive.
    many.pop_back();
    EXPECT_TRUE(NetMessage::decode(NetMessage("x", many).encode()));
}

}  // namespace
