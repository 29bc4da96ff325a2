#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "rules/Match.h"
#include "server/Counters.h"
#include "server/Directory.h"
#include "server/GameRoom.h"
#include "server/Peer.h"

namespace server {

// The matchmaking and the game rooms of one node. Waiting clients are paired first
// come, first served through the directory the nodes share; the node where the second
// of a pair waits makes the pair's room, names it by a fresh unguessable token, binds it
// to the two clients' secrets and records where it lives. A client asking another node
// for that room is sent on ("moved").
class Lobby {
public:
    static constexpr const char* MATCHMAKING = "matchMaking";

    struct Config {
        std::size_t maxRooms = 10000;
        GameRoom::Limits limits;
        rules::Match::Timing timing;
    };

    enum class Admission { Admitted, UnknownRoom, NotBound, SeatTaken, Full, Moved };

    // `token` makes room ids; `random` feeds the matches; `node` is this node's address
    // as clients reach it.
    Lobby(Config config, Directory& directory, std::string node, std::function<std::string()> token,
          std::function<double()> random, Counters& counters);

    void setNode(std::string node) { node_ = std::move(node); }
    // Before any client comes.
    void setDirectory(Directory& directory) { directory_ = &directory; }
    const std::string& node() const { return node_; }

    // A usable secret: 1 to 64 letters, digits, '-' or '_'.
    static bool validSecret(const std::string& secret);
    // Joins the matchmaking queue: on admission the peer is told "joined" before
    // anything else. A client already waiting here under the same secret is replaced
    // (a client never plays itself).
    Admission wait(Peer* peer, const std::string& secret);
    void stopWaiting(Peer* peer);
    // Seats the peer in the room bound to its secret; `movedTo` names the node of a
    // room that lives elsewhere.
    Admission admit(const std::string& roomId, const std::string& secret, Peer* peer, int& seat,
                    std::string& movedTo);
    // Pairs made by other nodes for clients waiting here, then one 60 Hz step of every
    // room; finished rooms go. With `slices` above 1 a call steps only the rooms of
    // slice `slice` (each room belongs to one), and takes the pairs at slice 0.
    void tick(int slice = 0, int slices = 1);

    std::size_t waiting() const { return waiting_.size(); }
    std::size_t rooms() const { return rooms_.size(); }
    GameRoom* room(const std::string& id);

private:
    struct Waiter {
        Peer* peer;
        std::string secret;
    };

    std::string entryFor(const std::string& ticket, const std::string& secret) const;
    void found(const std::string& ticket, const std::string& roomId);

    Config config_;
    Directory* directory_;
    std::string node_;
    std::function<std::string()> token_;
    std::function<double()> random_;
    Counters& counters_;
    std::map<std::string, Waiter> waiting_;  // by ticket
    unsigned long tickets_ = 0;
    std::map<std::string, std::unique_ptr<GameRoom>> rooms_;
    unsigned long made_ = 0;
};

}  // namespace server
