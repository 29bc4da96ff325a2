#include <gtest/gtest.h>

#include <string>

#include "server/Outbox.h"

namespace {

using server::Outbox;
using namespace std::chrono_literals;

// A peer that does not read: its queue stops at either bound, and a write that hangs
// is noticed once it has taken longer than the limit.
TEST(OutboxTest, BoundedInMessagesBytesAndTime) {
    Outbox byCount({3, 1000, 10s});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(byCount.push("m"));
    EXPECT_FALSE(byCount.push("m"));
    byCount.pop();
    EXPECT_TRUE(byCount.push("m")) << "a written message frees its place";

    Outbox byBytes({100, 10, 10s});
    EXPECT_TRUE(byBytes.push(std::string(6, 'x')));
    EXPECT_FALSE(byBytes.push(std::string(5, 'x')));
    EXPECT_TRUE(byBytes.push(std::string(4, 'x')));
    EXPECT_EQ(byBytes.front().size(), 6u);
    byBytes.clear();
    EXPECT_TRUE(byBytes.empty());
    EXPECT_TRUE(byBytes.push(std::string(10, 'x')));

    Outbox timed({100, 1000, 10s});
    const Outbox::Clock::time_point t0{};
    EXPECT_FALSE(timed.stalled(t0 + 1h)) << "no write under way";
    timed.writing(t0);
    EXPECT_FALSE(timed.stalled(t0 + 10s));
    EXPECT_TRUE(timed.stalled(t0 + 11s));
    timed.idle();
    EXPECT_FALSE(timed.stalled(t0 + 11s));
}

}  // namespace
