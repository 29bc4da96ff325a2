#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "server/Lobby.h"
#include "server/MemoryDirectory.h"
#include "server/PlayerName.h"

#include "FakePeer.h"

namespace {

using server::Lobby;
using servertest::FakePeer;
using Admission = Lobby::Admission;

class LobbyTest : public ::testing::Test {
protected:
    Lobby::Config config() {
        Lobby::Config c;
        c.maxRooms = 2;
        c.limits.join = 10;
        c.timing = {2, 2, 2};
        return c;
    }
    Lobby node(const std::string& address) {
        return Lobby(config(), directory, address, [this] { return "room" + std::to_string(++made); },
                     [] { return 0.5; }, counters);
    }
    server::Counters counters;
    server::MemoryDirectory directory;
    int made = 0;
    Lobby lobby = node("node-a:1");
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
    lobby.wait(&again, "same");
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(lobby.waiting(), 1u);
    EXPECT_EQ(lobby.rooms(), 0u);
    lobby.wait(&other, "other");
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
        EXPECT_EQ(lobby.admit(c.room, c.secret, &joiners[i], seat, moved), c.expected) << c.room << " " << c.secret;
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
    ASSERT_EQ(lobby.admit("room1", "sa", &seated, seat, moved), Admission::Admitted);
    for (int i = 0; i < 10; ++i) lobby.tick();
    EXPECT_TRUE(seated.closed);
    EXPECT_EQ(lobby.rooms(), 0u);
}

TEST_F(LobbyTest, SlicedTicksStepEveryRoomOncePerRound) {
    FakePeer p[4];
    for (int i = 0; i < 4; ++i) lobby.wait(&p[i], "s" + std::to_string(i));
    ASSERT_EQ(lobby.rooms(), 2u);
    auto round = [&] {
        for (int slice = 0; slice < 4; ++slice) lobby.tick(slice, 4);
    };
    for (int i = 0; i < 9; ++i) round();
    EXPECT_EQ(lobby.rooms(), 2u) << "a room stepped more than once a round";
    round();
    EXPECT_EQ(lobby.rooms(), 0u) << "a room missed its step";
}

// Two nodes share one directory: the second waiter's node makes the room, the first
// hears of it on its next tick, and a join asked of the wrong node is sent on.
TEST_F(LobbyTest, NodesPairThroughTheirSharedDirectory) {
    Lobby other = node("node-b:2");
    FakePeer a, b;
    lobby.wait(&a, "sa");
    other.wait(&b, "sb");
    ASSERT_EQ(b.ofType("gameFound").size(), 1u);
    EXPECT_TRUE(a.ofType("gameFound").empty());
    lobby.tick();
    ASSERT_EQ(a.ofType("gameFound").size(), 1u);
    const std::string id = a.ofType("gameFound")[0].getString(0);
    EXPECT_EQ(b.ofType("gameFound")[0].getString(0), id);
    EXPECT_EQ(other.rooms(), 1u);
    EXPECT_EQ(lobby.rooms(), 0u);

    FakePeer atA, atB;
    int seat = -1;
    std::string moved;
    // A stranger is not told where the room lives.
    EXPECT_EQ(lobby.admit(id, "stranger", &atA, seat, moved), Admission::NotBound);
    EXPECT_EQ(lobby.admit(id, "", &atA, seat, moved), Admission::NotBound);
    EXPECT_EQ(moved, "");
    EXPECT_EQ(lobby.admit(id, "sa", &atA, seat, moved), Admission::Moved);
    EXPECT_EQ(moved, "node-b:2");
    EXPECT_EQ(other.admit(id, "sa", &atB, seat, moved), Admission::Admitted);
    EXPECT_EQ(seat, 0);  // the first to wait is the first player
    EXPECT_EQ(lobby.admit("nowhere", "sa", &atA, seat, moved), Admission::UnknownRoom);
}

TEST_F(LobbyTest, SecretsAreShortPlainTokens) {
    FakePeer p;
    for (const char* bad : {"", "has space", "new\nline", "x\x1fy"}) EXPECT_EQ(lobby.wait(&p, bad), Admission::NotBound) << bad;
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
