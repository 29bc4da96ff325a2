#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/NetClient.h"
#include "engine/NetLoop.h"
#include "server/Server.h"

namespace {

using eng::NetClient;
using eng::NetConnectionPtr;
using eng::NetMessage;

// Polls the client's network until the condition holds, for at most five seconds.
bool pollUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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
    void TearDown() override {
        node_->stop();
        thread_.join();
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

    std::unique_ptr<server::Server> node_;
    std::thread thread_;
    std::string scheme_;
    std::string address_;
};

// Two devices are paired, join their room, hear of each other and fight: a press of
// the first player reaches both as the same update. Nobody else gets into the room.
TEST_F(LoopbackTest, TwoDevicesPairAndFight) {
    Device a{"secret-a"}, b{"secret-b"}, intruder{"secret-c"};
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
    pollFor(300);
    a.room->send("InputBegin");
    ASSERT_TRUE(pollUntil([&] { return a.last("update").getString(0) == "l" && b.last("update").getString(0) == "l"; }));

    join(intruder, "Eve", a.roomId, intruder.room);
    ASSERT_TRUE(pollUntil([&] { return !intruder.refused.empty(); }));
    EXPECT_EQ(intruder.room, nullptr);

    // The first player leaves: the second sees it knocked out.
    a.room->disconnect();
    ASSERT_TRUE(pollUntil([&] { return b.last("update").getInt(1) <= 0; }));
}

TEST_F(LoopbackTest, GarbageIsDroppedAndCounted) {
    Device a{"secret-a"};
    join(a, "GuestUser0.3", "matchMaking", a.lobby);
    ASSERT_TRUE(pollUntil([&] { return a.lobby != nullptr; }));
    a.lobby->send("Hello", {1, true, std::string("x")});
    a.lobby->send("Big", {std::string(200, 'x')});
    ASSERT_TRUE(pollUntil([&] { return node_->counters().unknown >= 1 && node_->counters().oversize >= 1; }));
    EXPECT_TRUE(a.lobby->connected());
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
    Device a{"secret-a"}, b{"secret-b"};
    pair(a, b);
    // And the client's own messages reach the node.
    Device c{"secret-c"};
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
        Device d{"secret-d"};
        address_ = c.address;
        join(d, "GuestUser0.4", "matchMaking", d.lobby);
        EXPECT_TRUE(pollUntil([&] { return !d.refused.empty(); })) << c.what;
        EXPECT_EQ(d.lobby, nullptr) << c.what;
    }
}

}  // namespace
