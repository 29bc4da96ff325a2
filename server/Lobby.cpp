#include "server/Lobby.h"

#include <sstream>
#include <utility>

namespace server {

namespace {

struct Entry {
    std::string node, ticket, secret;
};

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
    for (;;) {
        const auto next = directory_->popWaiter();
        if (!next) {
            const std::string ticket = std::to_string(++tickets_);
            waiting_[ticket] = {peer, secret};
            directory_->pushWaiter(entryFor(ticket, secret));
            return Admission::Admitted;
        }
        Entry other;
        // Stale entries: garbage, the same client, or a waiter of this node that left.
        if (!parse(*next, other) || other.secret == secret) continue;
        if (other.node == node_ && !waiting_.count(other.ticket)) continue;

        const std::string id = token_();
        const std::array<std::string, 2> secrets{other.secret, secret};
        rooms_[id] = {host_.open(id, secrets), secrets};
        directory_->setRoom(id, {node_, secrets});
        if (other.node == node_) found(other.ticket, id);
        else directory_->sendNote(other.node, other.ticket + " " + id);
        peer->send(eng::NetMessage("gameFound", {id}));
        // The matchmaking connection has done its work.
        peer->close();
        return Admission::Admitted;
    }
}

void Lobby::found(const std::string& ticket, const std::string& roomId) {
    auto it = waiting_.find(ticket);
    if (it == waiting_.end()) return;
    Peer* peer = it->second.peer;
    waiting_.erase(it);
    peer->send(eng::NetMessage("gameFound", {roomId}));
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
                              std::string& movedTo) {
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
    for (int seat = 0; seat < 2; ++seat)
        if (!secret.empty() && it->second.secrets[seat] == secret) {
            place = {it->second.thread, seat};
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

void Lobby::tick() {
    for (const std::string& note : directory_->takeNotes(node_)) {
        std::istringstream in(note);
        std::string ticket, id;
        if (in >> ticket >> id) found(ticket, id);
    }
}

}  // namespace server
