#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/Match.h"
#include "server/Counters.h"
#include "server/GameRoom.h"
#include "server/Peer.h"

namespace server {

// The game rooms one thread steps. Everything here runs on that thread, so the rules
// stay single-threaded.
class RoomSet {
public:
    struct Config {
        rules::Match::Timing timing;
        GameRoom::Limits limits;
    };
    enum class Seating { Seated, Taken, Gone };

    // `random` feeds the matches.
    RoomSet(Config config, std::function<double()> random, Counters& counters);

    // `phase` staggers the room's 30 Hz updates, `age` is the ticks since its pair was made (GameRoom).
    void open(const std::string& id, std::array<std::string, 2> secrets, int phase, int age = 0);
    // Seats the peer in a seat the lobby found bound to its secret.
    Seating seat(const std::string& id, int seat, Peer* peer);
    // The peer has gone; nothing if it holds no seat there (any more).
    void leave(const std::string& id, const Peer* peer);
    // False for a type the room does not take; a message for a room that has closed
    // is dropped.
    bool message(const std::string& id, int seat, const eng::NetMessage& m);
    // One 60 Hz step of the rooms of slice `slice` of `slices` (each room belongs to
    // one); returns the rooms that have closed, which are gone.
    std::vector<std::string> tick(int slice = 0, int slices = 1);

    std::size_t size() const { return rooms_.size(); }
    GameRoom* room(const std::string& id);

private:
    Config config_;
    std::function<double()> random_;
    Counters& counters_;
    struct Entry {
        std::unique_ptr<GameRoom> room;
        std::size_t hash;  // of the id, which picks the room's slice; kept, not redone each tick
    };
    std::map<std::string, Entry> rooms_;
};

}  // namespace server
