#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace server {

// Where a game room lives, and the two secrets it admits.
struct RoomEntry {
    std::string node;
    std::array<std::string, 2> secrets;
};

// What the nodes of one service share: the matchmaking queue, where each game room
// lives, and notes from one node to another. Entries of the queue are opaque texts.
class Directory {
public:
    virtual ~Directory() = default;
    // Oldest first.
    virtual std::optional<std::string> popWaiter() = 0;
    virtual std::optional<std::string> peekWaiter() = 0;
    virtual void pushWaiter(const std::string& entry) = 0;
    virtual void removeWaiter(const std::string& entry) = 0;
    virtual void setRoom(const std::string& roomId, const RoomEntry& entry) = 0;
    // Nothing for a room no node hosts.
    virtual std::optional<RoomEntry> room(const std::string& roomId) = 0;
    virtual void dropRoom(const std::string& roomId) = 0;
    // False when the note cannot be delivered.
    virtual bool sendNote(const std::string& node, const std::string& note) = 0;
    // The notes sent to `node` since the last call, oldest first.
    virtual std::vector<std::string> takeNotes(const std::string& node) = 0;
};

}  // namespace server
