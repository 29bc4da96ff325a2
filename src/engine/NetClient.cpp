/*
 * Joins rooms of the online service over a WebSocket. createJoinRoom() fills one JoinRequest,
 * which holds the callbacks and the `done` flag, and starts a Join, which makes a single attempt
 * at one node: open the socket, send "join", read one answer. A "moved" answer starts another Join
 * that shares the same request, so cancelling and telling the outcome work the same whichever node
 * is being asked. The socket handlers hold the Join alive while they are pending.
 */
#include "engine/NetClient.h"

#include <random>
#include <utility>

#include "engine/NetLoop.h"
#include "engine/NetSocket.h"

namespace eng {

namespace {

constexpr int MAX_HOPS = 3;  // a room found on another node, and a little slack

constexpr std::string_view TLS_SCHEME = "wss://", PLAIN_SCHEME = "ws://";

std::string serviceAddress = "127.0.0.1:8184";
std::string secret;

// Four 32-bit words of eight hex digits each make 32 characters. The lowest digit of a word comes
// first, so 0x0000001a gives "a1000000".
std::string makeSecret() {
    std::random_device device;
    std::string s;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        const auto word = static_cast<uint32_t>(device());
        for (int nibble = 0; nibble < 8; ++nibble) s += hex[(word >> (nibble * 4)) & 15];
    }
    return s;
}

// Splits at the last colon, since an IPv6 host contains colons itself: "[::1]:8184" gives host
// "::1" and port "8184". An empty host or port is rejected.
bool splitAddress(const std::string& hostPort, std::string& host, std::string& port) {
    const auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == hostPort.size()) return false;
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return true;
}

// What a join asks for, and whom it answers: one for the whole join, whichever node
// it is asked of. Its outcome is told once.
struct JoinRequest : NetClient::Pending {
    std::string roomId, roomType, gameId, userId, secret;
    bool create = false;
    bool tls = false;  // kept when sent on to another node
    std::function<void(NetConnectionPtr)> success;
    NetClient::Failure failure, refused;
    bool done = false;
    std::function<void()> stop;  // stops the attempt under way

    // `done` is set before the attempt is stopped, because dropping the socket calls its handlers
    // with an error, and their fail() must then find the join already settled.
    void cancel() override {
        if (done) return;
        done = true;
        if (stop) stop();
    }
    void fail(const std::string& why) {
        if (done) return;
        done = true;
        if (failure) failure(why);
    }
    void refuse(const std::string& why) {
        if (done) return;
        done = true;
        if (refused) refused(why);
        else if (failure) failure(why);
    }
    // Does not test `done` itself; Join::answer() does so before coming here.
    void succeed(NetConnectionPtr c) {
        done = true;
        if (success) success(std::move(c));
    }
};

// One attempt to join a room at one node: resolve, connect, handshake, ask, read the
// answer, all within the join's time limit.
struct Join : std::enable_shared_from_this<Join> {
    std::shared_ptr<JoinRequest> request;
    std::string address;
    int hops = 0;
    NetTimer deadline;
    std::unique_ptr<NetConnection::Socket> socket;
    std::string host, bytes;

    // Ends the time limit as well, so a settled attempt does not leave its timer running.
    void fail(const std::string& why) {
        deadline.cancel();
        request->fail(why);
    }

    // Everything under way ends at once, its handlers called with an error.
    void abort() {
        deadline.cancel();
        if (socket) socket->drop();
    }

    // May fail before it returns, for a bad address or a socket that cannot be made; the other
    // outcomes come through the handlers.
    void start() {
        std::string hostPort = address, port, error;
        if (hostPort.starts_with(TLS_SCHEME)) {
            request->tls = true;
            hostPort.erase(0, TLS_SCHEME.size());
        } else if (hostPort.starts_with(PLAIN_SCHEME)) {
            hostPort.erase(0, PLAIN_SCHEME.size());
        }
        if (!splitAddress(hostPort, host, port)) return fail("bad address " + address);
        socket = NetConnection::Socket::make(request->tls, error);
        if (!socket) return fail(error);
        auto self = shared_from_this();
        std::weak_ptr<Join> weak = self;
        // Weak, because the Join owns the request: a strong pointer here would close a cycle and
        // keep both alive. Each further attempt replaces this function, so a cancel reaches the
        // one under way.
        request->stop = [weak] {
            if (auto j = weak.lock()) j->abort();
        };
        deadline.start(NetClient::JOIN_TIMEOUT_MS, [self] {
            // The reason is told before the socket is dropped; the other way round, the error from
            // the drop could be reported in place of "timed out".
            self->fail("timed out");
            self->abort();
        });
        socket->open(host, port, [self](const std::string& error) {
            if (!error.empty()) return self->fail(error);
            const JoinRequest& r = *self->request;
            // Kept in a member so that the bytes outlive this handler while the write is under
            // way.
            self->bytes = NetMessage("join", {r.gameId, r.userId, r.secret, r.roomId, r.roomType, r.create}).encode();
            self->socket->write(self->bytes, [self](const std::string& error2) {
                if (!error2.empty()) return self->fail(error2);
                self->answer();
            });
        });
    }

    void answer() {
        auto self = shared_from_this();
        socket->read([self](const std::string& error, std::string_view data) {
            if (!error.empty()) return self->fail(error);
            // A join cancelled in the meantime must not go on to succeed or to ask another node.
            if (self->request->done) return;
            self->deadline.cancel();
            auto reply = NetMessage::decode(data);
            if (!reply) return self->fail("malformed answer");
            if (reply->type() == "joined") {
                // The socket passes to the connection, so this Join no longer has one to drop or
                // close.
                auto connection = std::make_shared<NetConnection>(std::move(self->socket), self->request->roomId);
                connection->start();
                self->request->succeed(connection);
                return;
            }
            // The first attempt has hops 0, so three moves are followed and at most four nodes
            // asked. A fourth "moved" falls through and fails as unexpected. Each attempt starts a
            // time limit of its own.
            if (reply->type() == "moved" && self->hops < MAX_HOPS) {
                auto next = std::make_shared<Join>();
                next->request = self->request;
                next->address = reply->getString(0);
                next->hops = self->hops + 1;
                // The handler does nothing but hold this Join, and with it the socket, until the
                // close has finished.
                self->socket->close([self](const std::string&) {});
                next->start();
                return;
            }
            self->socket->close([self](const std::string&) {});
            if (reply->type() == "refused") return self->request->refuse(reply->getString(0));
            self->fail("unexpected " + reply->type());
        });
    }
};

}  // namespace

// Each client copies the address when it is made, so a change here reaches only clients made
// later.
void NetClient::setServiceAddress(const std::string& hostPort) { serviceAddress = hostPort; }

void NetClient::setTrustedCaFile(const std::string& path) { NetConnection::Socket::setTrustedCaFile(path); }

// An empty string means not made yet. The secret is held in memory only, so the next run of the
// program makes another.
const std::string& NetClient::deviceSecret() {
    if (secret.empty()) secret = makeSecret();
    return secret;
}

NetClient::NetClient(std::string gameId, std::string userId, std::string secret)
    : gameId_(std::move(gameId)), userId_(std::move(userId)), secret_(std::move(secret)), address_(serviceAddress) {}

// Makes the client without contacting the service, so a wrong address shows only in
// createJoinRoom(). Posting the callback lets the caller return before `success` runs.
void NetClient::connect(const std::string& gameId, const std::string& /*connectionType*/, const std::string& userId,
                        const std::string& /*auth*/, const StringMap& /*authData*/,
                        std::function<void(NetClientPtr)> success, Failure /*failure*/) {
    auto client = std::make_shared<NetClient>(gameId, userId, deviceSecret());
    NetLoop::post([client, success = std::move(success)] {
        if (success) success(client);
    });
}

void NetClient::setDevelopmentServer(const std::string& hostPort) { address_ = hostPort; }

// Copies what it needs into the request, so a later setDevelopmentServer() does not affect a join
// under way. The returned request is the caller's handle for cancelling. With a bad address
// `failure` runs before this returns, when the caller does not have the handle yet.
NetClient::PendingPtr NetClient::createJoinRoom(const std::string& roomId, const std::string& roomType, bool create,
                                                const StringMap& /*roomData*/, const StringMap& /*joinData*/,
                                                std::function<void(NetConnectionPtr)> success, Failure failure,
                                                Failure refused) {
    auto request = std::make_shared<JoinRequest>();
    request->roomId = roomId;
    request->roomType = roomType;
    request->gameId = gameId_;
    request->userId = userId_;
    request->secret = secret_;
    request->create = create;
    request->success = std::move(success);
    request->failure = std::move(failure);
    request->refused = std::move(refused);
    auto join = std::make_shared<Join>();
    join->request = request;
    join->address = address_;
    join->start();
    return request;
}

}  // namespace eng
