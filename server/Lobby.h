#pragma once

#include <array>
#include <functional>
#include <deque>
#include <map>
#include <string>

#include "server/Directory.h"
#include "server/Peer.h"

namespace server {

// The matchmaking of one node, and where its game rooms are. Waiting clients are paired
// first come, first served through the directory the nodes share. A newcomer takes the
// oldest entry of the queue; when that waiter is on another node, that node is asked
// (a note) and makes the room only if the waiter is still there, so an entry that
// outlived its waiter never strands anybody. The node of the first waiter makes the
// pair's room, names it by a fresh unguessable token, binds it to the two clients'
// secrets and records where it lives. A client asking another node for that room is
// sent on ("moved"). The rooms themselves run elsewhere (RoomSet, one per thread): the
// lobby only says where.
class Lobby {
public:
    static constexpr const char* MATCHMAKING = "matchMaking";

    struct Config {
        std::size_t maxRooms = 10000;
        // A pair's room that neither client has come to is given up after this many
        // ticks (about 20 a second).
        unsigned long joinTicks = 20 * 30;
    };

    enum class Admission { Admitted, UnknownRoom, NotBound, SeatTaken, Full, Moved };

    // Where this node's rooms run.
    class Host {
    public:
        virtual ~Host() = default;
        // Opens the room on room thread `thread` (that of the first client to come to
        // it, so that its messages and the room's stay on one thread; -1: any), `age`
        // 60 Hz ticks after its pair was made; returns the thread.
        virtual int open(const std::string& id, const std::array<std::string, 2>& secrets, int thread, int age) = 0;
    };

    // `token` makes room ids; `node` is this node's address as clients reach it.
    Lobby(Config config, Directory& directory, std::string node, std::function<std::string()> token, Host& host);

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

    // Where a room's client sits: the room thread and the seat its secret is bound to.
    struct Place {
        int thread = -1;
        int seat = -1;
    };
    // Admitted: the room is here, bound to the secret, and `place` says where (whether
    // the seat is free is the room's to say). Moved: `movedTo` names the node of a room
    // that lives elsewhere. The room is opened when its first client comes, on the room
    // thread `thread` of that client's connection (-1: any).
    Admission admit(const std::string& roomId, const std::string& secret, Place& place, std::string& movedTo,
                    int thread = -1);
    // The room thread of one of this node's rooms (-1: none, or nobody has come to it).
    int threadOf(const std::string& roomId) const;
    // A room has closed on its thread.
    void closed(const std::string& roomId);
    // An unanswered ask is given up after this many ticks.
    static constexpr unsigned long ASK_TICKS = 100;
    // About 20 times a second: the notes of other nodes, asks given up, and waiters
    // paired with the head of the queue when no newcomer pairs them.
    void tick();

    std::size_t waiting() const { return waiting_.size(); }
    std::size_t rooms() const { return rooms_.size(); }

private:
    struct Waiter {
        Peer* peer;
        std::string secret;
        unsigned long ask = 0;  // another node is asked to pair it
        unsigned long askedAt = 0;
    };
    struct Room {
        int thread;  // -1 until its first client comes
        std::array<std::string, 2> secrets;
        unsigned long pairedAt;
    };

    std::string entryFor(const std::string& ticket, const std::string& secret) const;
    // Pairs the waiter with the oldest live entry of the queue, asks that entry's node,
    // or puts it in the queue.
    void pair(const std::string& ticket);
    // A room for the pair, first player first.
    std::string open(const std::array<std::string, 2>& secrets);
    void found(const std::string& ticket, const std::string& roomId);
    void note(const std::string& text);
    std::string asking(unsigned long ask) const;

    Config config_;
    Directory* directory_;
    std::string node_;
    std::function<std::string()> token_;
    Host& host_;
    std::map<std::string, Waiter> waiting_;  // by ticket
    unsigned long tickets_ = 0, asks_ = 0, ticks_ = 0;
    std::map<std::string, Room> rooms_;
    // Rooms nobody has come to yet, oldest first.
    std::deque<std::string> unopened_;
};

}  // namespace server
