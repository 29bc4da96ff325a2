/*
 * Drives one room by hand, with no network or clock: two recording peers take the seats, messages
 * go in through message(), and time passes only when a test calls tick(). What the players would
 * see is read back from the messages each peer kept. A match exists only after both seats have
 * sent valid data, so tests that need a fight first seat, then introduce, then tick to the Fight
 * phase. The random source always returns 0.5, which keeps runs repeatable.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/GameRoom.h"

#include "FakePeer.h"

namespace {

using eng::NetMessage;
using server::GameRoom;
using servertest::FakePeer;

class GameRoomTest : public ::testing::Test {
protected:
    // The index passed to join is the seat that message() and leave() take later, so first is seat
    // 0 and second is seat 1.
    void seatBoth() {
        room.join(0, &first);
        room.join(1, &second);
    }
    void introduce() {
        seatBoth();
        room.message(0, NetMessage("MyData", {std::string("Ann\n"), 7}));
        room.message(1, NetMessage("MyData", {std::string("Bob"), 101}));
    }
    // Needs introduce() first: match() is null until both players' data has been accepted.
    void toFight() {
        while (room.match()->phase() != rules::Match::Phase::Fight) room.tick();
    }
    // The peer must already hold an update, since back() on an empty vector is undefined.
    static NetMessage last(const FakePeer& p) { return p.ofType("update").back(); }

    // Declared before room because members are built in order and the room is given it; the room
    // counts into this same object.
    server::Counters counters;
    GameRoom room{"r", {"sa", "sb"}, {3, 3, 3}, {100, 6000, 60000}, [] { return 0.5; }, counters};
    FakePeer first, second;
};

TEST_F(GameRoomTest, SeatsFollowTheSecrets) {
    EXPECT_EQ(room.seatOf("sa"), 0);
    EXPECT_EQ(room.seatOf("sb"), 1);
    EXPECT_EQ(room.seatOf("sc"), -1);
    EXPECT_EQ(room.seatOf(""), -1);
}

TEST_F(GameRoomTest, BothDataIntroduceThePlayersWithTheirSides) {
    introduce();
    ASSERT_EQ(first.ofType("OpponentData").size(), 1u);
    ASSERT_EQ(second.ofType("OpponentData").size(), 1u);
    // Each peer gets the other's data: seat 0 sent Ann and 7 but receives Bob, 101 and false,
    // while seat 1 receives Ann, 7 and true.
    const auto a = first.ofType("OpponentData")[0], b = second.ofType("OpponentData")[0];
    EXPECT_EQ(a.getString(0), "Bob");
    EXPECT_EQ(a.getInt(1), 101);
    EXPECT_FALSE(a.getBoolean(2));
    ASSERT_TRUE(b.is<bool>(2));
    EXPECT_EQ(b.getString(0), "Ann");  // the control character is gone
    EXPECT_EQ(b.getInt(1), 7);
    EXPECT_TRUE(b.getBoolean(2));
}

TEST_F(GameRoomTest, BadDataIsCountedAndIgnored) {
    seatBoth();
    const NetMessage bad[] = {
        NetMessage("MyData", {std::string("x"), 3}),            // not a roster id
        NetMessage("MyData", {std::string("x"), std::string("7")}),
        NetMessage("MyData", {7, 7}),
        NetMessage("MyData"),
    };
    // Malformed data still returns true and raises the invalid count; only a message type the room
    // does not know returns false.
    for (const auto& m : bad) EXPECT_TRUE(room.message(0, m));
    EXPECT_EQ(counters.invalid, 4u);
    EXPECT_FALSE(room.message(0, NetMessage("Cheat", {1})));
    room.message(1, NetMessage("MyData", {std::string("Bob"), 1}));
    // Seat 1's data alone starts nothing, because none of seat 0's four attempts was accepted.
    EXPECT_EQ(room.match(), nullptr);
    EXPECT_TRUE(first.ofType("OpponentData").empty());
}

// An input is answered at once, not at the next 30 Hz update; both see the same.
TEST_F(GameRoomTest, InputsAreAnsweredAtOnce) {
    introduce();
    toFight();
    // No tick runs between the presses and the checks, so these updates can only come from the
    // inputs themselves.
    room.message(1, NetMessage("InputBegin"));
    EXPECT_EQ(last(first).getString(0), "r");
    EXPECT_EQ(last(second).getString(0), "r");
    room.message(0, NetMessage("InputBegin"));
    const auto u = last(second);
    EXPECT_EQ(u.getString(0), "L");
    // Five ticks cover at least two regular updates, which come every second tick.
    for (int i = 0; i < 5; ++i) room.tick();
    const auto later = last(first);
    EXPECT_EQ(later.getInt(1), 50);
    EXPECT_LT(later.getInt(2), 50);  // the second is pinned
    EXPECT_EQ(later.getInt(2), last(second).getInt(2));
}

TEST_F(GameRoomTest, ALeaverLosesAndTheRoomCloses) {
    introduce();
    toFight();
    room.leave(1);
    ASSERT_EQ(first.ofType("matchEnded").size(), 1u);
    EXPECT_EQ(first.ofType("matchEnded")[0].getString(0), "opponentLeft");
    room.tick();
    EXPECT_LE(last(first).getInt(2), 0);
    // The bound of 1000 ticks is far below the idle limit of 6000, so it is the departure that
    // closes the room here.
    for (int i = 0; i < 1000 && !room.finished(); ++i) room.tick();
    EXPECT_TRUE(room.finished());
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(room.match()->winner(), 0);
}

TEST_F(GameRoomTest, UpdatesComeThirtyTimesASecond) {
    introduce();
    toFight();
    const auto before = first.ofType("update").size();
    // No input is sent meanwhile, as each would add an update of its own; 60 ticks then give
    // exactly 30.
    for (int i = 0; i < 60; ++i) room.tick();
    EXPECT_EQ(first.ofType("update").size() - before, 30u);
}

// A match nobody plays ends after the idle limit, and one kept alive by presses ends
// at the match limit; both players are told why, then see a last update and the room
// closes.
TEST_F(GameRoomTest, NoMatchHoldsItsRoomForEver) {
    struct Case {
        const char* reason;
        int pressEvery;  // ticks between the first player's presses; 0: never
        int endsAt;      // ticks after the players' data
    };
    // Presses come 30 ticks apart, inside the idle limit of 40, so the second case runs on to the
    // match limit of 200.
    for (const Case& c : {Case{"idleMatch", 0, 40}, Case{"maxMatch", 30, 200}}) {
        GameRoom r{"r", {"sa", "sb"}, {3, 3, 3}, {100, 40, 200}, [] { return 0.5; }, counters};
        FakePeer a, b;
        r.join(0, &a);
        r.join(1, &b);
        r.message(0, NetMessage("MyData", {std::string("Ann"), 7}));
        r.message(1, NetMessage("MyData", {std::string("Bob"), 101}));
        // Stops one tick short: with endsAt 40 it runs 39 ticks and the room must still be open,
        // then the single tick below is the 40th and must end it.
        for (int t = 1; t < c.endsAt; ++t) {
            if (c.pressEvery && t % c.pressEvery == 0) r.message(0, NetMessage("InputBegin"));
            if (c.pressEvery && t % c.pressEvery == 5) r.message(0, NetMessage("InputEnd"));
            r.tick();
        }
        EXPECT_FALSE(r.finished()) << c.reason;
        EXPECT_TRUE(a.ofType("matchEnded").empty()) << c.reason;
        r.tick();
        EXPECT_TRUE(r.finished()) << c.reason;
        for (const FakePeer* p : {&a, &b}) {
            ASSERT_EQ(p->ofType("matchEnded").size(), 1u) << c.reason;
            EXPECT_EQ(p->ofType("matchEnded")[0].getString(0), c.reason);
            EXPECT_EQ(p->got.back().type(), "update") << c.reason;
            EXPECT_TRUE(p->closed) << c.reason;
        }
        // A match ended by a limit has no winner, unlike one a player left.
        EXPECT_EQ(r.match()->winner(), -1) << c.reason;
    }
}

}  // namespace
