#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server {

// What the nodes of one service share: the matchmaking queue, where each game room
// lives, and notes from one node to another. Entries of the queue are opaque texts.
class Directory {
public:
    virtual ~Directory() = default;
    // Oldest first.
    virtual std::optional<std::string> popWaiter() = 0;
    virtual void pushWaiter(const std::string& entry) = 0;
    virtual void removeWaiter(const std::string& entry) = 0;
    virtual void setRoom(const std::string& roomId, const std::string& node) = 0;
    // The node hosting the room, or empty.
    virtual std::string roomNode(const std::string& roomId) = 0;
    virtual void dropRoom(const std::string& roomId) = 0;
    virtual void sendNote(const std::string& node, const std::string& note) = 0;
    // The notes sent to `node` since the last call, oldest first.
    virtual std::vector<std::string> takeNotes(const std::string& node) = 0;
};

}  // namespace server
