#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>

#include "engine/NetClient.h"
#include "engine/NetLoop.h"
#include "server/Server.h"

namespace {

using eng::NetClient;
using eng::NetConnectionPtr;
namespace asio = boost::asio;

bool pollUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        eng::NetLoop::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// What a join told, and how often.
struct Outcome {
    NetConnectionPtr joined;
    std::string failed, refused;
    int calls = 0;
};

NetClient::PendingPtr join(const std::string& address, const std::string& room, const std::string& secret,
                           Outcome& o) {
    auto client = std::make_shared<NetClient>("wrendle", "GuestUser0.5", secret);
    client->setDevelopmentServer(address);
    return client->createJoinRoom(
        room, "MyCode", true, {}, {},
        [&o](NetConnectionPtr c) {
            ++o.calls;
            o.joined = c;
        },
        [&o](const std::string& why) {
            ++o.calls;
            o.failed = why;
        },
        [&o](const std::string& why) {
            ++o.calls;
            o.refused = why;
        });
}

class NetClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::ServerSettings s;
        s.port = 0;
        node_ = std::make_unique<server::Server>(s);
        std::string error;
        ASSERT_TRUE(node_->listen(error)) << error;
        thread_ = std::thread([this] { node_->run(); });
        address_ = "127.0.0.1:" + std::to_string(node_->port());
    }
    void TearDown() override {
        node_->stop();
        thread_.join();
        pollUntil([] { return false; }, 100);
    }

    std::unique_ptr<server::Server> node_;
    std::thread thread_;
    std::string address_;
};

// A refusal is told apart from a fault, with the service's reason, and only once.
TEST_F(NetClientTest, ARefusalComesWithItsReason) {
    Outcome o;
    join(address_, "no-such-room", "secret-a", o);
    ASSERT_TRUE(pollUntil([&] { return o.calls > 0; }));
    pollUntil([] { return false; }, 100);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.refused, "not admitted");
    EXPECT_EQ(o.failed, "");
    EXPECT_EQ(o.joined, nullptr);
}

// A queue connection gets nothing while it waits: watched for traffic, it counts as
// dropped after the silence, and its disconnect handlers run.
TEST_F(NetClientTest, SilenceDropsAWatchedConnection) {
    Outcome o;
    join(address_, "matchMaking", "secret-b", o);
    ASSERT_TRUE(pollUntil([&] { return o.joined != nullptr; })) << o.failed << o.refused;
    bool dropped = false;
    o.joined->addDisconnectHandler([&] { dropped = true; });
    o.joined->expectTraffic(200);
    pollUntil([] { return false; }, 100);
    EXPECT_FALSE(dropped) << "too early";
    ASSERT_TRUE(pollUntil([&] { return dropped; }, 2000));
    EXPECT_FALSE(o.joined->connected());
}

// A join cancelled while the service has not answered calls nothing and closes its
// socket, so the service is not left holding it.
TEST(NetClientCancel, ACancelledJoinCallsNothingAndCloses) {
    asio::io_context io;
    asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
    const std::string address = "127.0.0.1:" + std::to_string(listener.local_endpoint().port());
    Outcome o;
    auto pending = join(address, "matchMaking", "secret-c", o);
    // The client's connection is accepted, and never answered.
    asio::ip::tcp::socket peer(io);
    listener.non_blocking(true);
    boost::system::error_code ec;
    bool accepted = false;
    ASSERT_TRUE(pollUntil([&] {
        if (!accepted) listener.accept(peer, ec), accepted = !ec;
        return accepted;
    }));
    peer.non_blocking(true);
    pending->cancel();
    pollUntil([] { return false; }, 200);
    EXPECT_EQ(o.calls, 0);
    // The client's end is closed: reading reaches the end, after whatever it sent.
    char buffer[4096];
    pollUntil([&] {
        peer.read_some(asio::buffer(buffer), ec);
        return ec && ec != asio::error::would_block;
    }, 2000);
    EXPECT_EQ(ec, asio::error::eof);
}

}  // namespace
