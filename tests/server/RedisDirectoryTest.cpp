/*
 * Runs a RedisDirectory against a real redis-server child process, which the test stops and starts
 * again under a connected node. Further connections to the same address show what Redis itself
 * holds, as opposed to what the node remembers. Standard error is captured across the whole
 * outage, because the loss and the return are reported there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/RedisDirectory.h"

namespace {

using server::RedisDirectory;

// A port the system has just handed out, free again.
int freePort() {
    // The port in the zeroed address is 0, which lets the system choose one; getsockname then
    // writes the choice back into the same struct.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// A Redis server of the test's own on loopback, keeping nothing on disk.
class RedisProcess {
public:
    explicit RedisProcess(int port) : port_(port) {}
    // Stops the child even when a failed ASSERT leaves the test early.
    ~RedisProcess() { stop(); }

    // True once it answers, within five seconds.
    bool start() {
        const std::string port = std::to_string(port_);
        const std::string dir = std::filesystem::temp_directory_path().string();
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            ::execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                     "--appendonly", "no", "--dir", dir.c_str(), static_cast<char*>(nullptr));
            // Reached when exec fails. The child must end here without the parent's exit handlers,
            // or it would go on as a second copy of the test program.
            std::_Exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string error;
        while (std::chrono::steady_clock::now() < end) {
            // A successful connect is the sign of readiness; this connection is dropped at once.
            if (RedisDirectory::connect(address(), error)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // Makes a second stop() do nothing, and start() can then be called again on the same port.
        pid_ = -1;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int port_;
    pid_t pid_ = -1;
};

// Redis goes away and comes back empty: meanwhile the node pairs and finds its own
// waiters and rooms, and once Redis answers again the other nodes see them. Each
// change is said once.
TEST(RedisDirectoryTest, ANodeGoesOnAloneAndPublishesAgainWhenRedisReturns) {
    if (std::system("command -v redis-server > /dev/null 2>&1") != 0) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis(freePort());
    ASSERT_TRUE(redis.start());
    std::string error;
    auto node = RedisDirectory::connect(redis.address(), error);
    ASSERT_TRUE(node) << error;
    testing::internal::CaptureStderr();

    node->pushWaiter("A 1 first");
    node->setRoom("room1", "A");
    // Asked over a new connection, so the answer comes from Redis and not from the node's own
    // memory.
    EXPECT_EQ(RedisDirectory::connect(redis.address(), error)->roomNode("room1"), "A");

    redis.stop();
    // The first call after the server has gone: the node must keep the waiter itself and stop
    // calling itself shared.
    node->pushWaiter("A 2 second");
    EXPECT_FALSE(node->shared());
    EXPECT_EQ(node->popWaiter(), "A 1 first");
    EXPECT_EQ(node->roomNode("room1"), "A");
    node->setRoom("room2", "A");
    node->sendNote("A", "2 room2");
    EXPECT_EQ(node->takeNotes("A"), std::vector<std::string>{"2 room2"});

    ASSERT_TRUE(redis.start());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!node->shared() && std::chrono::steady_clock::now() < end) {
        // Keeps the node in use while waiting for it to find the server again.
        node->takeNotes("A");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(node->shared());
    auto other = RedisDirectory::connect(redis.address(), error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->roomNode("room1"), "A");
    EXPECT_EQ(other->roomNode("room2"), "A");
    // "A 1 first" was popped during the outage, so it must not come back; just the waiter still
    // queued is published.
    EXPECT_EQ(other->popWaiter(), "A 2 second");
    EXPECT_EQ(other->popWaiter(), std::nullopt);

    const std::string said = testing::internal::GetCapturedStderr();
    auto count = [&said](const std::string& what) {
        int n = 0;
        for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("lost Redis"), 1) << said;
    EXPECT_EQ(count("is back"), 1) << said;
}

}  // namespace
