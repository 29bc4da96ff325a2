#include "server/Lobby.h"

#include <sstream>
#include <utility>

namespace server {

namespace {

struct Entry {
    std::string node, ticket, secret;
};

// Splits at white space, so no field may hold any. Fewer than three fields fail; text after the
// third is ignored.
bool parse(const std::string& text, Entry& e) {
    std::istringstream in(text);
    return static_cast<bool>(in >> e.node >> e.ticket >> e.secret);
}

}  // namespace

Lobby::Lobby(Config config, Directory& directory, std::string node, std::function<std::string()> token, Host& host)
    : config_(config), directory_(&directory), node_(std::move(node)), token_(std::move(token)), host_(host) {}

bool Lobby::validSecret(const std::string& secret) {
    if (secret.empty() || secret.size() > 64) return false;
    for (char c : secret)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// removeWaiter matches the whole text, so node_ must not change while a client waits.
std::string Lobby::entryFor(const std::string& ticket, const std::string& secret) const {
    return node_ + " " + ticket + " " + secret;
}

Lobby::Admission Lobby::wait(Peer* peer, const std::string& secret) {
    if (!validSecret(secret)) return Admission::NotBound;
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
        if (it->second.secret == secret) {
            Peer* old = it->second.peer;
            directory_->removeWaiter(entryFor(it->first, secret));
            waiting_.erase(it);
            old->close();
            break;
        }
    if (rooms_.size() >= config_.maxRooms) return Admission::Full;
    peer->send(eng::NetMessage("joined", {std::string(MATCHMAKING)}));
    const std::string ticket = std::to_string(++tickets_);
    waiting_[ticket] = {peer, secret};
    pair(ticket);
    return Admission::Admitted;
}

void Lobby::pair(const std::string& ticket) {
    Waiter& me = waiting_.at(ticket);
    for (;;) {
        const auto next = directory_->popWaiter();
        if (!next) {
            directory_->pushWaiter(entryFor(ticket, me.secret));
            return;
        }
        Entry other;
        // Stale entries: garbage, the same client, or a waiter of this node that has
        // left, is being paired, or is this one.
        if (!parse(*next, other) || other.secret == me.secret) continue;
        if (other.node == node_) {
            auto it = waiting_.find(other.ticket);
            if (it == waiting_.end() || it->second.ask || other.ticket == ticket) continue;
            // Both wait here: the one who waited first is the first player.
            const std::string id = open({other.secret, me.secret});
            found(other.ticket, id);
            found(ticket, id);
            return;
        }
        // Another node's waiter may have gone meanwhile (an entry can outlive its
        // waiter while Redis is away): that node makes the room only if it still has it.
        const unsigned long ask = ++asks_;
        if (!directory_->sendNote(other.node, "ask " + other.ticket + " " + node_ + " " + std::to_string(ask) + " " +
                                                  me.secret)) {
            directory_->pushWaiter(entryFor(ticket, me.secret));
            return;
        }
        me.ask = ask;
        me.askedAt = ticks_;
        return;
    }
}

std::string Lobby::open(const std::array<std::string, 2>& secrets) {
    const std::string id = token_();
    rooms_[id] = {-1, secrets, ticks_};
    unopened_.push_back(id);
    directory_->setRoom(id, {node_, secrets});
    return id;
}

void Lobby::found(const std::string& ticket, const std::string& roomId) {
    auto it = waiting_.find(ticket);
    // The client may have left since the note was written.
    if (it == waiting_.end()) return;
    Peer* peer = it->second.peer;
    waiting_.erase(it);
    peer->send(eng::NetMessage("gameFound", {roomId}));
    // The matchmaking connection has done its work.
    peer->close();
}

void Lobby::stopWaiting(Peer* peer) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
        if (it->second.peer == peer) {
            directory_->removeWaiter(entryFor(it->first, it->second.secret));
            waiting_.erase(it);
            return;
        }
}

Lobby::Admission Lobby::admit(const std::string& roomId, const std::string& secret, Place& place,
                              std::string& movedTo, int thread) {
    auto it = rooms_.find(roomId);
    if (it == rooms_.end()) {
        const auto entry = directory_->room(roomId);
        if (!entry || entry->node == node_) return Admission::UnknownRoom;
        // Where a room lives is told only to its own two clients.
        if (secret.empty() || (entry->secrets[0] != secret && entry->secrets[1] != secret))
            return Admission::NotBound;
        movedTo = entry->node;
        return Admission::Moved;
    }
    Room& room = it->second;
    for (int seat = 0; seat < 2; ++seat)
        if (!secret.empty() && room.secrets[seat] == secret) {
            // A lobby tick is three 60 Hz ticks: the room's time to start counts from the pairing.
            if (room.thread < 0)
                room.thread = host_.open(roomId, room.secrets, thread, static_cast<int>((ticks_ - room.pairedAt) * 3));
            place = {room.thread, seat};
            return Admission::Admitted;
        }
    return Admission::NotBound;
}

int Lobby::threadOf(const std::string& roomId) const {
    auto it = rooms_.find(roomId);
    return it == rooms_.end() ? -1 : it->second.thread;
}

void Lobby::closed(const std::string& roomId) {
    if (rooms_.erase(roomId)) directory_->dropRoom(roomId);
}

std::string Lobby::asking(unsigned long ask) const {
    for (const auto& [ticket, w] : waiting_)
        if (w.ask == ask) return ticket;
    return "";
}

void Lobby::note(const std::string& text) {
    std::istringstream in(text);
    std::string kind;
    in >> kind;
    if (kind == "ask") {
        // Another node asks to pair its waiter with one of ours.
        std::string ticket, from, ask, secret;
        if (!(in >> ticket >> from >> ask >> secret)) return;
        auto it = waiting_.find(ticket);
        if (it == waiting_.end() || it->second.ask || it->second.secret == secret) {
            directory_->sendNote(from, "retry " + ask);
            return;
        }
        const std::string id = open({it->second.secret, secret});
        found(ticket, id);
        directory_->sendNote(from, "found " + ask + " " + id);
    } else if (kind == "found" || kind == "retry") {
        unsigned long ask = 0;
        std::string id;
        if (!(in >> ask) || ask == 0) return;
        const std::string ticket = asking(ask);
        // An answer to an ask given up on is too late: that room goes unused.
        if (ticket.empty()) return;
        if (kind == "found" && in >> id) return found(ticket, id);
        waiting_.at(ticket).ask = 0;
        pair(ticket);
    }
}

void Lobby::tick() {
    ++ticks_;
    // Rooms nobody came to in time; the others have opened and close on their threads.
    while (!unopened_.empty()) {
        auto it = rooms_.find(unopened_.front());
        if (it != rooms_.end() && it->second.thread < 0) {
            if (ticks_ - it->second.pairedAt < config_.joinTicks) break;
            closed(unopened_.front());  // not the map's key: closed() erases it
        }
        unopened_.pop_front();
    }
    for (const std::string& n : directory_->takeNotes(node_)) note(n);
    // An ask unanswered (its node gone) is given up, and the waiter waits again.
    for (auto& [ticket, w] : waiting_)
        if (w.ask && ticks_ - w.askedAt >= ASK_TICKS) {
            w.ask = 0;
            pair(ticket);
            break;
        }
    // Waiters on two nodes that could not see each other (Redis was away) are paired
    // here, when no newcomer comes to do it: the oldest waiter of this node takes the
    // head of the queue unless it is the head itself.
    std::string oldest;
    for (const auto& [ticket, w] : waiting_)
        if (!w.ask && (oldest.empty() || std::stoul(ticket) < std::stoul(oldest))) oldest = ticket;
    if (oldest.empty()) return;
    const auto head = directory_->peekWaiter();
    const std::string mine = entryFor(oldest, waiting_.at(oldest).secret);
    if (!head || *head == mine) return;
    directory_->removeWaiter(mine);
    pair(oldest);
}

}  // namespace server
