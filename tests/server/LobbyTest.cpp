#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "server/Lobby.h"
#include "server/MemoryDirectory.h"
#include "server/PlayerName.h"
#include "server/RoomSet.h"

#include "FakePeer.h"

namespace {

using server::Lobby;
using servertest::FakePeer;
using Admission = Lobby::Admission;

// One node with one room thread, run in turn as the service runs it on its threads.
struct Node : Lobby::Host {
    Node(server::Directory& directory, const std::string& address, int& made, server::Counters& counters)
        : rooms({{2, 2, 2}, {10, 6000, 60000}}, [] { return 0.5; }, counters),
          lobby({2, JOIN_TICKS}, directory, address, [&made] { return "room" + std::to_string(++made); }, *this) {}

    // Lobby ticks for a pair to come to its room.
    static constexpr unsigned long JOIN_TICKS = 20;

    int open(const std::string& id, const std::array<std::string, 2>& secrets, int thread, int age) override {
        rooms.open(id, secrets, 0, age);
        opened.push_back(thread);
        return thread;
    }
    // A client asks for a room: the lobby finds its seat, and the room gives it.
    Admission enter(const std::string& room, const std::string& secret, server::Peer* peer, int& seat,
                    std::string& moved, int thread = 0) {
        Lobby::Place place;
        const Admission a = lobby.admit(room, secret, place, moved, thread);
        if (a != Admission::Admitted) return a;
        seat = place.seat;
        switch (rooms.seat(room, place.seat, peer)) {
            case server::RoomSet::Seating::Seated: return Admission::Admitted;
            case server::RoomSet::Seating::Taken: return Admission::SeatTaken;
            case server::RoomSet::Seating::Gone: break;
        }
        return Admission::UnknownRoom;
    }
    void tick(int slice = 0, int slices = 1) {
        lobby.tick();
        for (const std::string& id : rooms.tick(slice, slices)) lobby.closed(id);
    }

    server::RoomSet rooms;
    Lobby lobby;
    std::vector<int> opened;  // the thread each room was opened on
};

class LobbyTest : public ::testing::Test {
protected:
    server::Counters counters;
    server::MemoryDirectory directory;
    int made = 0;
    Node here{directory, "node-a:1", made, counters};
    Lobby& lobby = here.lobby;
};

TEST_F(LobbyTest, PairsFirstComeFirstServed) {
    FakePeer a, b, c;
    EXPECT_EQ(lobby.wait(&a, "sa"), Admission::Admitted);
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(a.got[0].type(), "joined");
    EXPECT_EQ(lobby.wait(&b, "sb"), Admission::Admitted);
    EXPECT_EQ(lobby.wait(&c, "sc"), Admission::Admitted);
    ASSERT_EQ(a.ofType("gameFound").size(), 1u);
    ASSERT_EQ(b.ofType("gameFound").size(), 1u);
    EXPECT_EQ(a.ofType("gameFound")[0].getString(0), "room1");
    EXPECT_EQ(b.ofType("gameFound")[0].getString(0), "room1");
    EXPECT_EQ(b.got[0].type(), "joined");
    EXPECT_TRUE(c.ofType("gameFound").empty());
    EXPECT_EQ(lobby.waiting(), 1u);
    EXPECT_TRUE(a.closed && b.closed && !c.closed);
}

TEST_F(LobbyTest, AClientNeverPlaysItself) {
    FakePeer first, again, other;
    lobby.wait(&first, "same");
    // The same secret again replaces the earlier connection instead of pairing with it, so the
    // count stays at one.
    lobby.wait(&again, "same");
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(lobby.waiting(), 1u);
    EXPECT_EQ(lobby.rooms(), 0u);
    lobby.wait(&other, "other");
    // The pairing goes to the newest connection of that secret; the replaced one must hear
    // nothing.
    EXPECT_EQ(again.ofType("gameFound").size(), 1u);
    EXPECT_TRUE(first.ofType("gameFound").empty());
}

TEST_F(LobbyTest, AWaiterWhoLeavesIsNotPaired) {
    FakePeer a, b;
    lobby.wait(&a, "sa");
    lobby.stopWaiting(&a);
    lobby.wait(&b, "sb");
    EXPECT_TRUE(b.ofType("gameFound").empty());
    EXPECT_EQ(lobby.rooms(), 0u);
}

// Only the pair's two secrets get in, one connection each; nobody gets into a room
// that does not exist.
TEST_F(LobbyTest, AdmissionIsBoundToThePairsSecrets) {
    FakePeer a, b;
    lobby.wait(&a, "sa");
    lobby.wait(&b, "sb");
    struct Case {
        const char* room;
        const char* secret;
        Admission expected;
        int seat;
    };
    const Case cases[] = {
        {"room2", "sa", Admission::UnknownRoom, -1}, {"room1", "", Admission::NotBound, -1},
        {"room1", "sc", Admission::NotBound, -1},    {"room1", "sb", Admission::Admitted, 1},
        {"room1", "sa", Admission::Admitted, 0},     {"room1", "sa", Admission::SeatTaken, 0},
    };
    FakePeer joiners[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        int seat = -1;
        std::string moved;
        EXPECT_EQ(here.enter(c.room, c.secret, &joiners[i], seat, moved), c.expected) << c.room << " " << c.secret;
        if (c.expected == Admission::Admitted) {
            EXPECT_EQ(seat, c.seat);
        }
    }
}

TEST_F(LobbyTest, RoomLimitRefusesNewPairs) {
    FakePeer p[6];
    for (int i = 0; i < 4; ++i) lobby.wait(&p[i], "s" + std::to_string(i));
    EXPECT_EQ(lobby.rooms(), 2u);
    lobby.wait(&p[4], "s4");
    EXPECT_EQ(lobby.wait(&p[5], "s5"), Admission::Full);
    EXPECT_TRUE(p[5].got.empty()) << "a refused client is never told it joined";
    EXPECT_EQ(lobby.waiting(), 0u);
    EXPECT_EQ(lobby.rooms(), 2u);
}

TEST_F(LobbyTest, APairThatNeverStartsLosesItsRoom) {
    FakePeer a, b, seated;
    lobby.wait(&a, "sa");
    lobby.wait(&b, "sb");
    int seat = -1;
    std::string moved;
    ASSERT_EQ(here.enter("room1", "sa", &seated, seat, moved), Admission::Admitted);
    for (int i = 0; i < 10; ++i) here.tick();
    EXPECT_TRUE(seated.closed);
    EXPECT_EQ(lobby.rooms(), 0u);
}

TEST_F(LobbyTest, SlicedTicksStepEveryRoomOncePerRound) {
    FakePeer p[4], seated[2];
    for (int i = 0; i < 4; ++i) lobby.wait(&p[i], "s" + std::to_string(i));
    ASSERT_EQ(lobby.rooms(), 2u);
    // A room opens on its thread when its first client comes.
    int seat = -1;
    std::string moved;
    ASSERT_EQ(here.enter("room1", "s0", &seated[0], seat, moved), Admission::Admitted);
    ASSERT_EQ(here.enter("room2", "s2", &seated[1], seat, moved), Admission::Admitted);
    auto round = [&] {
        for (int slice = 0; slice < 4; ++slice) here.tick(slice, 4);
    };
    for (int i = 0; i < 9; ++i) round();
    EXPECT_EQ(lobby.rooms(), 2u) << "a room stepped more than once a round";
    round();
    EXPECT_EQ(lobby.rooms(), 0u) << "a room missed its step";
}

// A room opens on the thread of the first client that comes to it, and its second
// client is sent to that thread too; its time to start counts from the pairing.
TEST_F(LobbyTest, ARoomOpensOnItsFirstClientsThread) {
    FakePeer a, b, atA, atB;
    lobby.wait(&a, "sa");
    lobby.wait(&b, "sb");
    EXPECT_EQ(lobby.threadOf("room1"), -1) << "opened before anybody came";
    for (int i = 0; i < 3; ++i) lobby.tick();  // 9 of the room's 10 ticks to start
    Lobby::Place place;
    std::string moved;
    ASSERT_EQ(lobby.admit("room1", "sb", place, moved, 3), Admission::Admitted);
    EXPECT_EQ(place.thread, 3);
    ASSERT_EQ(lobby.admit("room1", "sa", place, moved, 1), Admission::Admitted);
    EXPECT_EQ(place.thread, 3);
    EXPECT_EQ(here.opened, std::vector<int>{3}) << "opened once, on the first client's thread";
    ASSERT_EQ(here.rooms.seat("room1", 0, &atA), server::RoomSet::Seating::Seated);
    for (const std::string& id : here.rooms.tick()) lobby.closed(id);
    EXPECT_TRUE(atA.closed) << "the time before the room opened did not count";
}

// A pair neither of whose clients comes loses its room, here and in the directory.
TEST_F(LobbyTest, ARoomNobodyComesToIsGivenUp) {
    FakePeer a, b, late;
    lobby.wait(&a, "sa");
    lobby.wait(&b, "sb");
    ASSERT_TRUE(directory.room("room1"));
    for (unsigned long i = 1; i < Node::JOIN_TICKS; ++i) lobby.tick();
    EXPECT_EQ(lobby.rooms(), 1u);
    lobby.tick();
    EXPECT_EQ(lobby.rooms(), 0u);
    EXPECT_FALSE(directory.room("room1"));
    int seat = -1;
    std::string moved;
    EXPECT_EQ(here.enter("room1", "sa", &late, seat, moved), Admission::UnknownRoom);
    EXPECT_TRUE(here.opened.empty());
}

// Two nodes share one directory: the second waiter's node asks the first's, which makes
// the room and tells the second's; a join asked of the wrong node is sent on, but only
// for the room's own clients.
TEST_F(LobbyTest, NodesPairThroughTheirSharedDirectory) {
    Node there{directory, "node-b:2", made, counters};
    Lobby& other = there.lobby;
    FakePeer a, b;
    lobby.wait(&a, "sa");
    other.wait(&b, "sb");
    EXPECT_TRUE(a.ofType("gameFound").empty() && b.ofType("gameFound").empty());
    here.tick();
    ASSERT_EQ(a.ofType("gameFound").size(), 1u);
    EXPECT_TRUE(b.ofType("gameFound").empty());
    there.tick();
    ASSERT_EQ(b.ofType("gameFound").size(), 1u);
    const std::string id = a.ofType("gameFound")[0].getString(0);
    EXPECT_EQ(b.ofType("gameFound")[0].getString(0), id);
    EXPECT_EQ(lobby.rooms(), 1u);
    EXPECT_EQ(other.rooms(), 0u);
    EXPECT_EQ(directory.waiters().size(), 0u);

    FakePeer atA, atB;
    int seat = -1;
    std::string moved;
    // A stranger is not told where the room lives.
    EXPECT_EQ(there.enter(id, "stranger", &atB, seat, moved), Admission::NotBound);
    EXPECT_EQ(there.enter(id, "", &atB, seat, moved), Admission::NotBound);
    EXPECT_EQ(moved, "");
    EXPECT_EQ(there.enter(id, "sb", &atB, seat, moved), Admission::Moved);
    EXPECT_EQ(moved, "node-a:1");
    EXPECT_EQ(here.enter(id, "sb", &atA, seat, moved), Admission::Admitted);
    EXPECT_EQ(seat, 1);  // the first to wait is the first player
    EXPECT_EQ(there.enter("nowhere", "sb", &atB, seat, moved), Admission::UnknownRoom);
}

// An entry can outlive its waiter (left while Redis was away): the node asked finds
// nobody, and the newcomer waits on, to be paired with the next one, never handed a
// room nobody else comes to. An ask nobody answers (its node gone) is given up.
TEST_F(LobbyTest, AStaleEntryStrandsNobody) {
    Node there{directory, "node-b:2", made, counters};
    FakePeer b, c;
    directory.pushWaiter("node-a:1 7 gone");   // this node has no waiter 7
    directory.pushWaiter("node-c:3 1 silent");  // nor is there a node-c
    there.lobby.wait(&b, "sb");
    here.tick();  // "retry"
    there.tick();  // asks node-c
    EXPECT_TRUE(b.ofType("gameFound").empty());
    for (unsigned long t = 0; t < Lobby::ASK_TICKS; ++t) there.tick();
    EXPECT_TRUE(b.ofType("gameFound").empty());
    EXPECT_EQ(directory.waiters().size(), 1u) << "b waits in the queue again";
    lobby.wait(&c, "sc");  // asks b's node, which makes the room and answers
    there.tick();
    here.tick();
    ASSERT_EQ(b.ofType("gameFound").size(), 1u);
    ASSERT_EQ(c.ofType("gameFound").size(), 1u);
    EXPECT_EQ(b.ofType("gameFound")[0].getString(0), c.ofType("gameFound")[0].getString(0));
    EXPECT_EQ(lobby.rooms() + there.lobby.rooms(), 1u);
}

// Waiters on two nodes that did not see each other (each had put itself in the queue
// alone) are paired by the nodes' ticks, with no newcomer.
TEST_F(LobbyTest, QueuedWaitersOnTwoNodesArePairedWithoutANewcomer) {
    Node there{directory, "node-b:2", made, counters};
    FakePeer a, b;
    lobby.wait(&a, "sa");
    directory.removeWaiter("node-a:1 1 sa");
    there.lobby.wait(&b, "sb");
    directory.pushWaiter("node-a:1 1 sa");  // a's entry behind b's, as after an outage
    ASSERT_EQ(directory.waiters().size(), 2u);
    for (int i = 0; i < 3; ++i) {
        here.tick();
        there.tick();
    }
    ASSERT_EQ(a.ofType("gameFound").size(), 1u);
    ASSERT_EQ(b.ofType("gameFound").size(), 1u);
    EXPECT_EQ(a.ofType("gameFound")[0].getString(0), b.ofType("gameFound")[0].getString(0));
    EXPECT_TRUE(directory.waiters().empty());
}

TEST_F(LobbyTest, SecretsAreShortPlainTokens) {
    FakePeer p;
    for (const char* bad : {"", "has space", "new\nline", "x\x1fy"}) EXPECT_EQ(lobby.wait(&p, bad), Admission::NotBound) << bad;
    // The limit lies between these two lengths: 65 characters are refused and 64 pass.
    EXPECT_EQ(lobby.wait(&p, std::string(65, 'a')), Admission::NotBound);
    EXPECT_EQ(lobby.wait(&p, std::string(64, 'a')), Admission::Admitted);
}

TEST(PlayerName, CleanedForShowing) {
    const std::pair<std::string, std::string> cases[] = {
        {"Guest42", "Guest42"},
        {"a\tb\nc\x7f" "d", "abcd"},
        {"\xC2\x85x", "x"},                                    // a C1 control
        {"Jos\xC3\xA9", "Jos\xC3\xA9"},                        // accents stay
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},          // and so do characters past U+FFFF
        {"bad\xFF\xC3", "bad"},                                // broken UTF-8 goes
        {"a\xC0\x8A" "b", "ab"},                               // an overlong newline
        {"a\xE0\x80\x8A" "b", "ab"},                           // the same in three bytes
        {"a\xED\xA0\x80" "b", "ab"},                           // a surrogate
        {"a\xF4\x90\x80\x80" "b", "ab"},                       // past U+10FFFF
        {"evil\xE2\x80\xAE" "txt", "eviltxt"},                 // right-to-left override
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "abc"},           // line and paragraph separators
        {"a\xE2\x80\x8B" "b\xEF\xBB\xBF" "c\xC2\xAD" "d", "abcd"},  // zero-width space, BOM, soft hyphen
        {"\xE2\x81\xA6" "x\xE2\x81\xA9", "x"},                 // bidirectional isolates
        {std::string(30, 'x'), std::string(20, 'x')},          // 20 characters at most
        {std::string(25, '\xC3') , ""},
        // Hidden characters do not count towards the 20.
        {std::string(19, 'x') + "\xE2\x80\x8B" "yz", std::string(19, 'x') + "y"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(server::PlayerName::clean(in), out) << in;
    std::string accents, emoji;
    for (int i = 0; i < 25; ++i) accents += "\xC3\xB1", emoji += "\xF0\x9F\x98\x80";
    EXPECT_EQ(server::PlayerName::clean(accents).size(), 40u);
    EXPECT_EQ(server::PlayerName::clean(emoji).size(), 80u);  // cut between sequences
}

}  // namespace
