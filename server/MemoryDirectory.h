/*
 * Holds a node's waiting queue, rooms and notes in plain containers, without locks, so calls must
 * not overlap between threads. RedisDirectory keeps one of its own, answers from it while Redis is
 * away and reads its queue and rooms to publish them again.
 */
#pragma once

#include <deque>
#include <map>

#include "server/Directory.h"

namespace server {

// The directory of a node on its own.
class MemoryDirectory : public Directory {
public:
    std::optional<std::string> popWaiter() override;
    std::optional<std::string> peekWaiter() override;
    void pushWaiter(const std::string& entry) override { queue_.push_back(entry); }
    void removeWaiter(const std::string& entry) override;
    void setRoom(const std::string& roomId, const RoomEntry& entry) override { rooms_[roomId] = entry; }
    std::optional<RoomEntry> room(const std::string& roomId) override;
    void dropRoom(const std::string& roomId) override { rooms_.erase(roomId); }
    bool sendNote(const std::string& node, const std::string& note) override {
        notes_[node].push_back(note);
        return true;
    }
    std::vector<std::string> takeNotes(const std::string& node) override;

    // The reference is live: a push or removal while walking it would invalidate the iteration.
    const std::deque<std::string>& waiters() const { return queue_; }
    const std::map<std::string, RoomEntry>& rooms() const { return rooms_; }

private:
    std::deque<std::string> queue_;
    std::map<std::string, RoomEntry> rooms_;
    std::map<std::string, std::vector<std::string>> notes_;
};

}  // namespace server
