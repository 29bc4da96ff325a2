#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/NetClient.h"
#include "engine/NetLoop.h"
#include "server/Server.h"

#include "RedisProcess.h"

namespace {

using eng::NetClient;
using eng::NetConnectionPtr;
using eng::NetMessage;

// Polls the client's network until the condition holds, for at most ten seconds.
bool pollUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        eng::NetLoop::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void pollFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pollUntil([end] { return std::chrono::steady_clock::now() > end; });
}

// A node on a free loopback port, on a thread of its own, stopped at the end.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::ServerSettings s;
        s.port = 0;
        s.firstIntroMs = 100;
        s.maxMessageBytes = 128;
        s.handshakeSeconds = 3;
        configure(s);
        node_ = std::make_unique<server::Server>(s);
        std::string error;
        ASSERT_TRUE(node_->listen(error)) << error;
        thread_ = std::thread([this] { node_->run(); });
        address_ = scheme_ + "127.0.0.1:" + std::to_string(node_->port());
    }
    virtual void configure(server::ServerSettings&) {}

    // What `look` says of a node's lobby, asked on the lobby's own thread.
    template <typename F>
    static auto onLobby(server::Server& node, F look) {
        std::promise<decltype(look())> answer;
        boost::asio::post(node.io(), [&] { answer.set_value(look()); });
        return answer.get_future().get();
    }
    template <typename F>
    auto onNode(F look) {
        return onLobby(*node_, look);
    }
    bool fighting(const std::string& roomId) {
        bool fight = false;
        node_->inspectRoom(roomId, [&](const server::GameRoom* room) {
            fight = room && room->match() && room->match()->phase() == rules::Match::Phase::Fight;
        });
        return fight;
    }
    void TearDown() override {
        if (!node_) return;
        node_->stop();
        thread_.join();
        node_.reset();
        // Let the client see its sockets close before the next test.
        pollFor(100);
    }

    // One device: its own secret, one client per user id, like the game.
    struct Device {
        explicit Device(std::string s) : secret(std::move(s)) {}
        std::string secret;
        NetConnectionPtr lobby, room;
        std::string roomId;
        std::vector<NetMessage> got;
        std::string refused;

        NetMessage last(const std::string& type) const {
            for (auto it = got.rbegin(); it != got.rend(); ++it)
                if (it->type() == type) return *it;
            return {};
        }
        bool has(const std::string& type) const { return !last(type).type().empty(); }
    };

    void join(Device& d, const std::string& user, const std::string& room, NetConnectionPtr& into) {
        auto client = std::make_shared<NetClient>("wrendle", user, d.secret);
        client->setDevelopmentServer(address_);
        client->createJoinRoom(
            room, "MyCode", true, {}, {},
            [&d, &into](NetConnectionPtr conn) {
                into = conn;
                conn->addMessageHandler("*", [&d](const NetMessage& m) { d.got.push_back(m); });
            },
            [&d](const std::string& why) { d.refused = why.empty() ? "?" : why; });
    }

    void pair(Device& a, Device& b) {
        join(a, "GuestUser0.1", "matchMaking", a.lobby);
        ASSERT_TRUE(pollUntil([&] { return a.lobby != nullptr; }));
        join(b, "GuestUser0.2", "matchMaking", b.lobby);
        ASSERT_TRUE(pollUntil([&] { return a.has("gameFound") && b.has("gameFound"); }));
        a.roomId = a.last("gameFound").getString(0);
        b.roomId = b.last("gameFound").getString(0);
        EXPECT_EQ(a.roomId, b.roomId);
        EXPECT_EQ(a.roomId.size(), 32u);
    }

    // Devices live as long as the fixture: their handlers may still run while TearDown
    // lets the client's sockets close.
    Device& device(std::string secret) { return devices_.emplace_back(std::move(secret)); }
    std::deque<Device> devices_;

    std::unique_ptr<server::Server> node_;
    std::thread thread_;
    std::string scheme_;
    std::string address_;
};

// Two devices are paired, join their room, hear of each other and fight: a press of
// the first player reaches both as the same update. Nobody else gets into the room.
TEST_F(LoopbackTest, TwoDevicesPairAndFight) {
    Device& a = device("secret-a");
    Device& b = device("secret-b");
    Device& intruder = device("secret-c");
    pair(a, b);
    join(a, "Ann", a.roomId, a.room);
    join(b, "Bob", b.roomId, b.room);
    ASSERT_TRUE(pollUntil([&] { return a.room && b.room; })) << a.refused << " / " << b.refused;
    a.room->send("MyData", {std::string("Ann"), 7});
    b.room->send("MyData", {std::string("Bob"), 101});
    ASSERT_TRUE(pollUntil([&] { return a.has("OpponentData") && b.has("OpponentData"); }));
    EXPECT_EQ(a.last("OpponentData").getString(0), "Bob");
    EXPECT_FALSE(a.last("OpponentData").getBoolean(2));
    EXPECT_EQ(b.last("OpponentData").getInt(1), 7);
    EXPECT_TRUE(b.last("OpponentData").getBoolean(2));

    // The fight starts after the node's short intro.
    ASSERT_TRUE(pollUntil([&] { return fighting(a.roomId); }));
    a.room->send("InputBegin");
    ASSERT_TRUE(pollUntil([&] { return a.last("update").getString(0) == "l" && b.last("update").getString(0) == "l"; }));

    join(intruder, "Eve", a.roomId, intruder.room);
    ASSERT_TRUE(pollUntil([&] { return !intruder.refused.empty(); }));
    EXPECT_EQ(intruder.room, nullptr);
    EXPECT_EQ(intruder.refused, "not admitted");
    // The first player's secret again, from a second connection: its seat is taken.
    Device& again = device("secret-a");
    join(again, "Ann", a.roomId, again.room);
    ASSERT_TRUE(pollUntil([&] { return !again.refused.empty(); }));
    EXPECT_EQ(again.refused, "seat taken");

    // The first player leaves: the second sees it knocked out.
    a.room->disconnect();
    ASSERT_TRUE(pollUntil([&] { return b.last("update").getInt(1) <= 0; }));
}

// A waiter whose connection closes leaves the queue: the next two are paired with each
// other, not with it.
TEST_F(LoopbackTest, AWaiterWhoHangsUpIsNotPaired) {
    Device& ghost = device("secret-g");
    Device& b = device("secret-b");
    Device& c = device("secret-c");
    join(ghost, "GuestUser0.1", "matchMaking", ghost.lobby);
    ASSERT_TRUE(pollUntil([&] { return ghost.lobby && onNode([&] { return node_->lobby().waiting(); }) == 1; }));
    ghost.lobby->disconnect();
    ASSERT_TRUE(pollUntil([&] { return onNode([&] { return node_->lobby().waiting(); }) == 0; }));
    pair(b, c);
    EXPECT_FALSE(ghost.has("gameFound"));
}

TEST_F(LoopbackTest, GarbageIsDroppedAndCounted) {
    Device& a = device("secret-a");
    join(a, "GuestUser0.3", "matchMaking", a.lobby);
    ASSERT_TRUE(pollUntil([&] { return a.lobby != nullptr; }));
    a.lobby->send("Hello", {1, true, std::string("x")});
    a.lobby->send("Big", {std::string(200, 'x')});
    ASSERT_TRUE(pollUntil([&] { return node_->counters().unknown >= 1 && node_->counters().oversize >= 1; }));
    EXPECT_TRUE(a.lobby->connected());
}

// A client of the test's own, on the bare WebSocket.
struct RawClient {
    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws{io};
    boost::beast::flat_buffer buffer;

    bool open(unsigned short port) {
        boost::system::error_code ec;
        ws.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
        if (!ec) ws.handshake("127.0.0.1", "/", ec);
        ws.binary(true);
        return !ec;
    }
    bool send(const NetMessage& m) {
        boost::system::error_code ec;
        ws.write(boost::asio::buffer(m.encode()), ec);
        return !ec;
    }
    NetMessage read() {
        boost::system::error_code ec;
        buffer.clear();
        ws.read(buffer, ec);
        if (ec) return {};
        const auto data = buffer.data();
        return NetMessage::decode({static_cast<const char*>(data.data()), data.size()}).value_or(NetMessage());
    }
};

// One address holds at most `maxConnectionsPerAddress` connections; a slot comes back
// when one of them closes.
class AddressLimitTest : public LoopbackTest {
protected:
    void configure(server::ServerSettings& s) override { s.maxConnectionsPerAddress = 2; }
};

TEST_F(AddressLimitTest, OneAddressHoldsAFewConnections) {
    RawClient first, second;
    ASSERT_TRUE(first.open(node_->port()));
    ASSERT_TRUE(second.open(node_->port()));
    Device& third = device("secret-3");
    join(third, "GuestUser0.3", "matchMaking", third.lobby);
    ASSERT_TRUE(pollUntil([&] { return !third.refused.empty(); }));
    EXPECT_EQ(third.lobby, nullptr);
    EXPECT_EQ(node_->counters().addressLimited, 1u);

    first.ws.next_layer().close();
    ASSERT_TRUE(pollUntil([&] { return node_->connections() == 1; }));
    Device& fourth = device("secret-4");
    join(fourth, "GuestUser0.4", "matchMaking", fourth.lobby);
    EXPECT_TRUE(pollUntil([&] { return fourth.lobby != nullptr; })) << fourth.refused;
}

// Two nodes sharing a Redis server of the test's own, which goes away and comes back
// under waiting clients.
class RedisLoopbackTest : public LoopbackTest {
protected:
    void SetUp() override {
        if (std::system("command -v redis-server > /dev/null 2>&1") != 0) GTEST_SKIP() << "redis-server is not installed";
        ASSERT_TRUE(redis_.start());
        LoopbackTest::SetUp();
        server::ServerSettings s;
        s.port = 0;
        s.firstIntroMs = 100;
        s.redis = redis_.address();
        other_ = std::make_unique<server::Server>(s);
        std::string error;
        ASSERT_TRUE(other_->listen(error)) << error;
        otherThread_ = std::thread([this] { other_->run(); });
        here_ = address_;
        there_ = "127.0.0.1:" + std::to_string(other_->port());
    }
    void configure(server::ServerSettings& s) override { s.redis = redis_.address(); }
    void TearDown() override {
        redis_.resume();
        if (other_) {
            other_->stop();
            otherThread_.join();
            other_.reset();
        }
        LoopbackTest::TearDown();
    }
    void joinAt(const std::string& node, Device& d, const std::string& user, const std::string& room,
                NetConnectionPtr& into) {
        address_ = node;
        join(d, user, room, into);
    }
    static std::size_t waiting(server::Server& node) {
        return onLobby(node, [&] { return node.lobby().waiting(); });
    }

    servertest::RedisProcess redis_;
    std::unique_ptr<server::Server> other_;
    std::thread otherThread_;
    std::string here_, there_;
};

// Redis stops; a client waits on each node, each node alone; Redis comes back (empty):
// the two are paired with each other, with no newcomer, and play in one room.
TEST_F(RedisLoopbackTest, WaitersOnTwoNodesArePairedOnceRedisReturns) {
    Device& a = device("secret-a");
    Device& b = device("secret-b");
    redis_.stop();
    joinAt(here_, a, "GuestUser0.1", "matchMaking", a.lobby);
    joinAt(there_, b, "GuestUser0.2", "matchMaking", b.lobby);
    ASSERT_TRUE(pollUntil([&] { return waiting(*node_) == 1 && waiting(*other_) == 1; }));
    ASSERT_TRUE(redis_.start());
    ASSERT_TRUE(pollUntil([&] { return a.has("gameFound") && b.has("gameFound"); }));
    const std::string id = a.last("gameFound").getString(0);
    EXPECT_EQ(b.last("gameFound").getString(0), id);
    // One of them is sent on to the node of the room.
    joinAt(here_, a, "Ann", id, a.room);
    joinAt(there_, b, "Bob", id, b.room);
    ASSERT_TRUE(pollUntil([&] { return a.room && b.room; })) << a.refused << " / " << b.refused;
    a.room->send("MyData", {std::string("Ann"), 7});
    b.room->send("MyData", {std::string("Bob"), 101});
    ASSERT_TRUE(pollUntil([&] { return a.has("OpponentData") && b.has("OpponentData"); }));
    EXPECT_NE(a.last("OpponentData").getBoolean(2), b.last("OpponentData").getBoolean(2));
}

// Redis is paused (SIGSTOP): the node's calls to it time out, and it pairs and serves
// its own clients alone; it says so.
TEST_F(RedisLoopbackTest, APausedRedisTimesOutAndTheNodeGoesOnAlone) {
    testing::internal::CaptureStderr();
    redis_.pause();
    Device& a = device("secret-a");
    Device& b = device("secret-b");
    address_ = here_;
    pair(a, b);
    join(a, "Ann", a.roomId, a.room);
    join(b, "Bob", b.roomId, b.room);
    ASSERT_TRUE(pollUntil([&] { return a.room && b.room; })) << a.refused << " / " << b.refused;
    a.room->send("MyData", {std::string("Ann"), 7});
    b.room->send("MyData", {std::string("Bob"), 101});
    ASSERT_TRUE(pollUntil([&] { return a.has("OpponentData") && b.has("OpponentData"); }));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("lost Redis"), std::string::npos) << said;
}

// A node speaking TLS with a certificate for 127.0.0.1 from a CA made for the test.
class TlsLoopbackTest : public LoopbackTest {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("wrendle-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "ext.cnf") << "subjectAltName=IP:127.0.0.1\n";
        const std::string d = dir_.string();
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes";
        const std::string script =
            "(cd '" + d + "' && openssl req -x509" + ec +
            " -keyout ca.key -out ca.pem -days 1 -subj /CN=wrendle-test-ca"
            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
            " && openssl req" + ec + " -keyout server.key -out server.csr -subj /CN=127.0.0.1"
            " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1"
            " -extfile ext.cnf -out server.pem) >/dev/null 2>&1";
        made_ = std::system(script.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(dir_);
        NetClient::setTrustedCaFile("");
    }
    void SetUp() override {
        ASSERT_TRUE(made_) << "openssl could not make the test certificates";
        scheme_ = "wss://";
        LoopbackTest::SetUp();
    }
    void configure(server::ServerSettings& s) override {
        s.certificate = (dir_ / "server.pem").string();
        s.privateKey = (dir_ / "server.key").string();
    }
    static std::string file(const char* name) { return (dir_ / name).string(); }

    static inline std::filesystem::path dir_;
    static inline bool made_ = false;
};

// With the test's CA trusted the client pairs and talks over TLS; without it, or with the CA of
// a certificate for another host, the handshake fails and the join reports it.
TEST_F(TlsLoopbackTest, TheServersCertificateIsVerified) {
    NetClient::setTrustedCaFile(file("ca.pem"));
    Device& a = device("secret-a");
    Device& b = device("secret-b");
    pair(a, b);
    // And the client's own messages reach the node.
    Device& c = device("secret-c");
    join(c, "GuestUser0.3", "matchMaking", c.lobby);
    ASSERT_TRUE(pollUntil([&] { return c.lobby != nullptr; }));
    c.lobby->send("Hello");
    EXPECT_TRUE(pollUntil([&] { return node_->counters().unknown >= 1; }));

    struct Case {
        const char* what;
        std::string caFile, address;
    };
    const std::string port = std::to_string(node_->port());
    const std::vector<Case> refused = {
        {"no CA given", "", address_},
        {"a CA file that is not there", file("missing.pem"), address_},
        {"another host's name", file("ca.pem"), "wss://localhost:" + port},
        {"plain WebSocket to a TLS node", file("ca.pem"), "127.0.0.1:" + port},
    };
    for (const Case& c : refused) {
        NetClient::setTrustedCaFile(c.caFile);
        Device& d = device("secret-d");
        address_ = c.address;
        join(d, "GuestUser0.4", "matchMaking", d.lobby);
        EXPECT_TRUE(pollUntil([&] { return !d.refused.empty(); })) << c.what;
        EXPECT_EQ(d.lobby, nullptr) << c.what;
    }
}

}  // namespace
