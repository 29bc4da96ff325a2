#include "server/Lobby.h"

#include <functional>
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

Lobby::Lobby(Config config, Directory& directory, std::string node, std::function<std::string()> token,
             std::function<double()> random, Counters& counters)
    : config_(config), directory_(&directory), node_(std::move(node)), token_(std::move(token)),
      random_(std::move(random)), counters_(counters) {}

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

        std::string id = token_();
        rooms_[id] = std::make_unique<GameRoom>(id, std::array<std::string, 2>{other.secret, secret}, config_.timing,
                                                config_.limits, random_, counters_,
                                                static_cast<int>(made_++ % GameRoom::TICKS_PER_UPDATE));
        directory_->setRoom(id, {node_, {other.secret, secret}});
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

Lobby::Admission Lobby::admit(const std::string& roomId, const std::string& secret, Peer* peer, int& seat,
                              std::string& movedTo) {
    auto it = rooms_.find(roomId);
    if (it == rooms_.end() || it->second->finished()) {
        const auto entry = it == rooms_.end() ? directory_->room(roomId) : std::nullopt;
        if (!entry || entry->node == node_) return Admission::UnknownRoom;
        // Where a room lives is told only to its own two clients.
        if (secret.empty() || (entry->secrets[0] != secret && entry->secrets[1] != secret))
            return Admission::NotBound;
        movedTo = entry->node;
        return Admission::Moved;
    }
    seat = it->second->seatOf(secret);
    if (seat < 0) return Admission::NotBound;
    if (it->second->seated(seat)) return Admission::SeatTaken;
    it->second->join(seat, peer);
    return Admission::Admitted;
}

GameRoom* Lobby::room(const std::string& id) {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second.get();
}

void Lobby::tick(int slice, int slices) {
    if (slice == 0) {
        for (const std::string& note : directory_->takeNotes(node_)) {
            std::istringstream in(note);
            std::string ticket, id;
            if (in >> ticket >> id) found(ticket, id);
        }
    }
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        if (slices > 1 && std::hash<std::string>{}(it->first) % static_cast<unsigned>(slices) !=
                              static_cast<unsigned>(slice)) {
            ++it;
            continue;
        }
        it->second->tick();
        if (!it->second->finished()) {
            ++it;
            continue;
        }
        directory_->dropRoom(it->first);
        it = rooms_.erase(it);
    }
}

}  // namespace server
