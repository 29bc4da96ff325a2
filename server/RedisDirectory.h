#pragma once

#include <chrono>
#include <memory>

#include "server/MemoryDirectory.h"

struct redisContext;

namespace server {

// The directory shared by several nodes through one Redis server. Calls are made
// in turn on the node's thread; on loopback or a local network each takes well under
// a millisecond. This node's own waiters and rooms are also kept here, so that when
// Redis is lost the node goes on alone with them, trying again to reach Redis after
// a growing pause; once back, it publishes them again (a restarted Redis has
// forgotten them). Losing and regaining Redis are each said once on standard error.
class RedisDirectory : public Directory {
public:
    static constexpr int ROOM_SECONDS = 3600;  // a room's entry outlives any match
    static constexpr std::chrono::milliseconds FIRST_RETRY{250}, LAST_RETRY{4000};

    ~RedisDirectory() override;
    // "host:port"; nothing when Redis cannot be reached.
    static std::unique_ptr<RedisDirectory> connect(const std::string& address, std::string& error);

    std::optional<std::string> popWaiter() override;
    std::optional<std::string> peekWaiter() override;
    void pushWaiter(const std::string& entry) override;
    void removeWaiter(const std::string& entry) override;
    void setRoom(const std::string& roomId, const RoomEntry& entry) override;
    std::optional<RoomEntry> room(const std::string& roomId) override;
    void dropRoom(const std::string& roomId) override;
    // False while Redis is away.
    bool sendNote(const std::string& node, const std::string& note) override;
    std::vector<std::string> takeNotes(const std::string& node) override;

    // Whether Redis is reached at present.
    bool shared() const { return c_ != nullptr; }

private:
    RedisDirectory(redisContext* c, std::string address) : c_(c), address_(std::move(address)) {}
    // A reply to free, or null when Redis is not reached (now or by this call).
    void* command(const char* format, ...);
    // Reconnects when a pause is over; true when Redis is reached.
    bool reach();
    void lose(const char* why);
    // Puts this node's waiters and rooms back into Redis.
    void publish();

    redisContext* c_;
    std::string address_;
    MemoryDirectory own_;
    std::chrono::steady_clock::time_point retryAt_;
    std::chrono::milliseconds retry_ = FIRST_RETRY;
    bool lost_ = false;
};

}  // namespace server
