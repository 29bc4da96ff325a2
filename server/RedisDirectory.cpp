/*
 * Answers the directory calls from Redis, with a local copy in own_ to fall back on. Changes to
 * waiters and rooms go to own_ and to Redis; lookups ask Redis first and turn to own_ when no
 * reply comes. Each call passes through command(), which reconnects by way of reach() when a pause
 * is over and drops the connection by way of lose() when a call fails. A reconnection runs
 * publish() before the waiting command is sent. Nothing here locks, so one thread must make the
 * calls.
 */
#include "server/RedisDirectory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include <hiredis/hiredis.h>

namespace server {

namespace {

constexpr const char* QUEUE = "wrendle:waiting";
std::string roomKey(const std::string& id) { return "wrendle:room:" + id; }
// A room's value: its node and its two secrets, none of which holds a space.
std::string roomValue(const RoomEntry& e) { return e.node + " " + e.secrets[0] + " " + e.secrets[1]; }
std::string notesKey(const std::string& node) { return "wrendle:notes:" + node; }
constexpr timeval CALL_TIMEOUT{2, 0}, RETRY_TIMEOUT{0, 300000};

// Owns one reply and frees it at the end of the scope; copying is barred because two owners would
// free it twice. A null r means Redis was not reached, while a nil reply is an object with its own
// type.
struct Reply {
    redisReply* r;
    explicit Reply(void* p) : r(static_cast<redisReply*>(p)) {}
    ~Reply() {
        if (r) freeReplyObject(r);
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    // Built from pointer and length, so bytes after a zero byte are kept. Nil, integer and error
    // replies give an empty string.
    std::string text() const { return r && r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : ""; }
};

// A connection, or null with the reason.
redisContext* open(const std::string& address, timeval timeout, std::string& error) {
    // The last colon splits host from port, so a host with colons works: "::1:6379" gives "::1"
    // and 6379.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) {
        error = "the Redis setting is host:port, not " + address;
        return nullptr;
    }
    redisContext* c = redisConnectWithTimeout(address.substr(0, colon).c_str(), std::atoi(address.c_str() + colon + 1),
                                              timeout);
    // hiredis returns null when it cannot allocate a context, and otherwise a context carrying the
    // error, which must still be freed.
    if (!c || c->err) {
        error = "cannot reach Redis at " + address + (c ? std::string(": ") + c->errstr : "");
        if (c) redisFree(c);
        return nullptr;
    }
    // The connect timeout covers connecting alone; this one bounds each later read and write, so a
    // silent Redis cannot hold the thread for good.
    redisSetTimeout(c, timeout);
    return c;
}

}  // namespace

std::unique_ptr<RedisDirectory> RedisDirectory::connect(const std::string& address, std::string& error) {
    redisContext* c = open(address, CALL_TIMEOUT, error);
    if (!c) return nullptr;
    return std::unique_ptr<RedisDirectory>(new RedisDirectory(c, address));
}

RedisDirectory::~RedisDirectory() {
    if (c_) redisFree(c_);
}

void* RedisDirectory::command(const char* format, ...) {
    if (!reach()) return nullptr;
    va_list args;
    va_start(args, format);
    void* reply = redisvCommand(c_, format, args);
    va_end(args);
    // After a null reply hiredis cannot use the context again, so it is dropped here and a later
    // call opens a new one.
    if (!reply) lose(c_->errstr);
    return reply;
}

bool RedisDirectory::reach() {
    if (c_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now < retryAt_) return false;
    std::string error;
    // A short wait: the node's rooms wait on it.
    c_ = open(address_, RETRY_TIMEOUT, error);
    if (!c_) {
        // The pause doubles with each failed attempt: 250 ms after the loss, then 500, 1000, 2000
        // and 4000, where it stays. It counts from before the attempt, so time spent connecting is
        // part of it.
        retry_ = std::min(retry_ * 2, LAST_RETRY);
        retryAt_ = now + retry_;
        return false;
    }
    // publish() calls command() in turn, which finds c_ set and goes straight on. If the
    // connection fails during it, lose() has cleared c_ and set the next pause, and retry_ keeps
    // its grown value.
    publish();
    if (!c_) return false;
    retry_ = FIRST_RETRY;
    lost_ = false;
    std::fprintf(stderr, "wrendle-server: Redis at %s is back; sharing the queue and rooms again\n", address_.c_str());
    return true;
}

void RedisDirectory::lose(const char* why) {
    if (!lost_)
        std::fprintf(stderr, "wrendle-server: lost Redis at %s (%s); serving this node's own rooms alone meanwhile\n",
                     address_.c_str(), why);
    lost_ = true;
    // The reason points into the context's own error text, so it has to be printed before this
    // frees it.
    redisFree(c_);
    c_ = nullptr;
    retryAt_ = std::chrono::steady_clock::now() + retry_;
}

void RedisDirectory::publish() {
    // The commands leave own_ unchanged, so its containers can be walked meanwhile. LREM with
    // count 0 removes every equal entry, and RPUSH then puts this one at the tail.
    for (const std::string& entry : own_.waiters()) {
        // Redis may still hold it, after a short break rather than a restart.
        Reply removed(command("LREM %s 0 %b", QUEUE, entry.data(), entry.size()));
        Reply pushed(command("RPUSH %s %b", QUEUE, entry.data(), entry.size()));
    }
    for (const auto& [roomId, entry] : own_.rooms()) {
        const std::string key = roomKey(roomId), value = roomValue(entry);
        Reply reply(command("SET %b %b EX %d", key.data(), key.size(), value.data(), value.size(), ROOM_SECONDS));
    }
}

std::optional<std::string> RedisDirectory::popWaiter() {
    Reply reply(command("LPOP %s", QUEUE));
    if (!reply.r) return own_.popWaiter();
    // Redis answered that the queue is empty, or with an error: own_ is not asked, since it stands
    // in only when there is no answer.
    if (reply.r->type != REDIS_REPLY_STRING) return std::nullopt;
    // The entry may be this node's own; left in own_, it would be queued again at the next
    // publish().
    own_.removeWaiter(reply.text());
    return reply.text();
}

std::optional<std::string> RedisDirectory::peekWaiter() {
    Reply reply(command("LINDEX %s 0", QUEUE));
    if (!reply.r) return own_.peekWaiter();
    if (reply.r->type != REDIS_REPLY_STRING) return std::nullopt;
    return reply.text();
}

void RedisDirectory::pushWaiter(const std::string& entry) {
    own_.pushWaiter(entry);
    Reply reply(command("RPUSH %s %b", QUEUE, entry.data(), entry.size()));
}

void RedisDirectory::removeWaiter(const std::string& entry) {
    own_.removeWaiter(entry);
    Reply reply(command("LREM %s 0 %b", QUEUE, entry.data(), entry.size()));
}

void RedisDirectory::setRoom(const std::string& roomId, const RoomEntry& entry) {
    own_.setRoom(roomId, entry);
    const std::string key = roomKey(roomId), value = roomValue(entry);
    Reply reply(command("SET %b %b EX %d", key.data(), key.size(), value.data(), value.size(), ROOM_SECONDS));
}

std::optional<RoomEntry> RedisDirectory::room(const std::string& roomId) {
    const std::string key = roomKey(roomId);
    Reply reply(command("GET %b", key.data(), key.size()));
    if (!reply.r) return own_.room(roomId);
    std::istringstream in(reply.text());
    RoomEntry e;
    // A room Redis does not know gives empty text, so the first read fails and the result is
    // nothing. A value with fewer than three words counts as missing too.
    if (!(in >> e.node >> e.secrets[0] >> e.secrets[1])) return std::nullopt;
    return e;
}

void RedisDirectory::dropRoom(const std::string& roomId) {
    own_.dropRoom(roomId);
    const std::string key = roomKey(roomId);
    Reply reply(command("DEL %b", key.data(), key.size()));
}

bool RedisDirectory::sendNote(const std::string& node, const std::string& note) {
    const std::string key = notesKey(node);
    Reply reply(command("RPUSH %b %b", key.data(), key.size(), note.data(), note.size()));
    // Notes are not kept in own_, so one that could not be sent is not sent later by publish().
    return reply.r != nullptr;
}

std::vector<std::string> RedisDirectory::takeNotes(const std::string& node) {
    const std::string key = notesKey(node);
    std::vector<std::string> out;
    // Taken one at a time: a note pushed meanwhile is never lost.
    for (;;) {
        Reply reply(command("LPOP %b", key.data(), key.size()));
        // Nil marks the end of the list. If Redis is lost midway, the notes already popped are
        // still returned, as they are no longer in Redis.
        if (!reply.r || reply.r->type != REDIS_REPLY_STRING) break;
        out.push_back(reply.text());
    }
    return out;
}

}  // namespace server
