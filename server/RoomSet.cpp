/*
 * Keeps the rooms of one thread by id. open() makes a room; seating, leaving and messages look it
 * up and pass on to it; tick() steps a slice of the rooms and erases those that have finished,
 * returning their ids. A pointer from room() is good until then.
 */
#include "server/RoomSet.h"

#include <utility>

namespace server {

RoomSet::RoomSet(Config config, std::function<double()> random, Counters& counters)
    : config_(config), random_(std::move(random)), counters_(counters) {}

void RoomSet::open(const std::string& id, std::array<std::string, 2> secrets, int phase, int age) {
    rooms_[id] = Entry{std::make_unique<GameRoom>(id, std::move(secrets), config_.timing, config_.limits, random_,
                                                  counters_, phase, age),
                       std::hash<std::string>{}(id)};
}

RoomSet::Seating RoomSet::seat(const std::string& id, int seat, Peer* peer) {
    GameRoom* r = room(id);
    // A finished room stays in the map until its slice is next stepped, so being found is not
    // enough.
    if (!r || r->finished()) return Seating::Gone;
    if (r->seated(seat)) return Seating::Taken;
    r->join(seat, peer);
    return Seating::Seated;
}

void RoomSet::leave(const std::string& id, const Peer* peer) {
    GameRoom* r = room(id);
    if (!r) return;
    const int seat = r->seatHeldBy(peer);
    if (seat >= 0) r->leave(seat);
}

bool RoomSet::message(const std::string& id, int seat, const eng::NetMessage& m) {
    GameRoom* r = room(id);
    return !r || r->message(seat, m);
}

std::vector<std::string> RoomSet::tick(int slice, int slices) {
    std::vector<std::string> closed;
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        // A hash of 10 with 4 slices belongs to slice 2. The caller must go through all the slices
        // in turn for every room to be stepped.
        if (slices > 1 && it->second.hash % static_cast<unsigned>(slices) != static_cast<unsigned>(slice)) {
            ++it;
            continue;
        }
        it->second.room->tick();
        if (!it->second.room->finished()) {
            ++it;
            continue;
        }
        closed.push_back(it->first);
        it = rooms_.erase(it);
    }
    return closed;
}

GameRoom* RoomSet::room(const std::string& id) {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second.room.get();
}

}  // namespace server
