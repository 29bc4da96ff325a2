/*
 * Runs one RedisDirectory against a real Redis server that is started, stopped and started again,
 * and checks what was shared through further directories connected to the same address. The
 * restart keeps the port, so the first directory's address stays valid. Stderr is captured from
 * before the first push until after the recovery.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "server/RedisDirectory.h"

#include "RedisProcess.h"

namespace {

using server::RedisDirectory;
using servertest::RedisProcess;

// Redis goes away and comes back empty: meanwhile the node pairs and finds its own
// waiters and rooms, and once Redis answers again the other nodes see them. Each
// change is said once.
TEST(RedisDirectoryTest, ANodeGoesOnAloneAndPublishesAgainWhenRedisReturns) {
    if (std::system("command -v redis-server > /dev/null 2>&1") != 0) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis;
    ASSERT_TRUE(redis.start());
    std::string error;
    auto node = RedisDirectory::connect(redis.address(), error);
    ASSERT_TRUE(node) << error;
    testing::internal::CaptureStderr();

    node->pushWaiter("A 1 first");
    node->setRoom("room1", {"A", {"s1", "s2"}});
    // This second directory was never given the room, so it can only have read it from Redis.
    EXPECT_EQ(RedisDirectory::connect(redis.address(), error)->room("room1")->secrets[1], "s2");

    redis.stop();
    node->pushWaiter("A 2 second");
    EXPECT_FALSE(node->shared());
    // Queued while Redis was up but popped with it gone, so the node must hold its own copy.
    EXPECT_EQ(node->popWaiter(), "A 1 first");
    EXPECT_EQ(node->room("room1")->node, "A");
    node->setRoom("room2", {"A", {"s3", "s4"}});
    EXPECT_FALSE(node->sendNote("B", "found 2 room2"));
    EXPECT_EQ(node->peekWaiter(), "A 2 second");

    ASSERT_TRUE(redis.start());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline ends the wait if the node never reconnects; the assertion after the loop then
    // fails.
    while (!node->shared() && std::chrono::steady_clock::now() < end) {
        node->takeNotes("A");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(node->shared());
    auto other = RedisDirectory::connect(redis.address(), error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->room("room1")->node, "A");
    EXPECT_EQ(other->room("room2")->secrets[0], "s3");
    EXPECT_EQ(other->room("room3"), std::nullopt);
    // The first waiter was popped during the outage and must not reappear; peeking left the second
    // one queued.
    EXPECT_EQ(other->popWaiter(), "A 2 second");
    EXPECT_EQ(other->popWaiter(), std::nullopt);

    const std::string said = testing::internal::GetCapturedStderr();
    auto count = [&said](const std::string& what) {
        int n = 0;
        for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    // Several calls were made during the outage, yet the loss is reported once, not per call.
    EXPECT_EQ(count("lost Redis"), 1) << said;
    EXPECT_EQ(count("is back"), 1) << said;
}

}  // namespace
