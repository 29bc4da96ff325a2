#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/NetMessage.h"
#include "rules/Match.h"
#include "server/Counters.h"
#include "server/Peer.h"

namespace server {

// The room of one paired match. Only the two clients it was made for (by their
// secrets) get a seat; the first player of the pair sits in seat 0. Once both have
// sent their data, each hears of the other ("OpponentData") and the match runs on the
// shared rules, stepped 60 times a second, with "update" to both 30 times a second and
// at once whenever the fight changes. No room holds its seats for ever: a match that
// never starts, one in which nobody presses, and one that runs too long all end.
class GameRoom {
public:
    static constexpr int TICKS_PER_UPDATE = 2;

    // In 60 Hz ticks.
    struct Limits {
        int join = 60 * 30;   // from the pairing to the match's start
        int idle = 60 * 60;   // with no press of either player
        int match = 60 * 600; // from the match's start to its end
    };

    // `phase` staggers the 30 Hz updates of the rooms over the 60 Hz ticks, so a node's
    // sends do not all fall on one tick. `age`: ticks since the pair was made, which
    // count towards the join limit (a room is opened when its first client comes).
    GameRoom(std::string id, std::array<std::string, 2> secrets, rules::Match::Timing timing, Limits limits,
             std::function<double()> random, Counters& counters, int phase = 0, int age = 0);

    const std::string& id() const { return id_; }
    // The seat bound to the secret, or -1.
    int seatOf(const std::string& secret) const;
    bool seated(int seat) const { return peers_[seat] != nullptr; }
    // The seat the peer sits in, or -1.
    int seatHeldBy(const Peer* peer) const;
    void join(int seat, Peer* peer);
    void leave(int seat);
    // False for a type the room does not take.
    bool message(int seat, const eng::NetMessage& m);
    void tick();
    // The match is over, or it never started in time, or everybody left: the room
    // has closed its seats and can go.
    bool finished() const { return finished_; }
    const rules::Match* match() const { return match_.get(); }

private:
    void start();
    void forfeit(int seat);
    void sendUpdate();
    // Tells both why the service ends the match, with a last update, and closes.
    void stop(const char* reason);
    void closeAll();

    std::string id_;
    std::array<std::string, 2> secrets_;
    std::array<Peer*, 2> peers_{nullptr, nullptr};
    std::array<bool, 2> left_{false, false};
    std::array<std::string, 2> names_;
    std::array<int, 2> skins_{-1, -1};
    rules::Match::Timing timing_;
    Limits limits_;
    std::function<double()> random_;
    Counters& counters_;
    std::unique_ptr<rules::Match> match_;
    int ticks_ = 0;
    int matchTicks_ = 0, idleTicks_ = 0;
    int phase_ = 0;
    unsigned long sentRevision_ = 0;
    bool finished_ = false;
};

}  // namespace server
