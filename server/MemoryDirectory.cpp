/*
 * Keeps the queue, the rooms and the notes in this process's own memory, so only code holding the
 * same object shares them.
 */
#include "server/MemoryDirectory.h"

#include <algorithm>

namespace server {

std::optional<std::string> MemoryDirectory::popWaiter() {
    if (queue_.empty()) return std::nullopt;
    std::string entry = queue_.front();
    queue_.pop_front();
    return entry;
}

std::optional<std::string> MemoryDirectory::peekWaiter() {
    if (queue_.empty()) return std::nullopt;
    return queue_.front();
}

// Erases every equal entry, and does nothing when there is none.
void MemoryDirectory::removeWaiter(const std::string& entry) { std::erase(queue_, entry); }

std::optional<RoomEntry> MemoryDirectory::room(const std::string& roomId) {
    auto it = rooms_.find(roomId);
    if (it == rooms_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryDirectory::takeNotes(const std::string& node) {
    auto it = notes_.find(node);
    if (it == notes_.end()) return {};
    std::vector<std::string> out = std::move(it->second);
    // Dropping the node's entry makes a second call return an empty list.
    notes_.erase(it);
    return out;
}

}  // namespace server
