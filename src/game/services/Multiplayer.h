#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/NetClient.h"

namespace game {

// The online mode's client: pairing through the service's "matchMaking" room, then the
// pair's game room, where the presses go out and the fight's state comes back. The two
// hidden flags live in memory only: both set, the main menu offers the online entry
// when it next builds its list.
//
// Nothing it meets leaves the player waiting for ever: a failure to reach the service
// or a refusal ends in a status the online screens show; a game room that closes or
// refuses before the match starts sends the client back into the queue by itself; a
// dropped or silent connection during the match ends it as lost. Leaving the online
// screens closes every connection.
class Multiplayer {
public:
    static inline bool cheat1 = false;  // the menu's logo taps
    static inline bool cheat2 = false;  // the credits' left-thumb taps
    // When set, both connections go to the development server of the settings.
    static constexpr bool TEST = false;
    // Real time without an "update" after which a running match counts as lost.
    static constexpr int SILENCE_MS = 3000;

    enum class Status {
        idle,          // no connection
        connecting,    // asking for a place in the queue
        looking,       // in the queue
        paired,        // a game room named; joining it, waiting for the opponent
        playing,       // the opponent introduced; the match runs
        unreachable,   // the service could not be reached
        refused,       // the service turned the client away
        full,          // the service had no room left
        lost,          // the connection dropped or fell silent
        opponentLeft,  // the other player left the match
        idleMatch,     // the service ended a match in which nobody pressed, or that ran too long
    };
    static const char* statusName(Status s);

    ~Multiplayer();
    static Multiplayer& getInstance();
    static void resetForTests();

    // Leaves whatever was under way and joins the queue afresh.
    void connectToMatchMaking(std::function<void()> succesFindingMatch);
    void connectToMatch(std::function<void()> succesMatch);
    void sendInputBegin();
    void sendInputEnd();
    // Closes both connections and forgets the attempt: the player has left the online
    // screens, or the match screen is done with the room.
    void leave();
    // Closes both connections as lost: the application went to the background, where
    // nobody plays. The online screen shows it when the player comes back.
    void abandon();

    Status status() const { return status_; }
    // The string id of a note on the status, or empty: beside a waiting status, that
    // the client went back into the queue; with idleMatch, that the match ran too long.
    const std::string& notice() const { return notice_; }

    // The last "update" as [letter, health1, health2, strength1, strength2], or null,
    // and how many have arrived.
    const nlohmann::json& lastUpdate() const { return lastUpdate_; }
    unsigned long updates() const { return updates_; }

    // The client's state for the harness.
    nlohmann::json dump() const;

    std::string _roomID;
    eng::NetConnectionPtr _connection;
    std::function<void(const std::string&, int, int, int, int)> update;
    std::function<void()> onChangeDatosOpponent;
    std::string localPlayerName;
    int localPlayerSkin = -1;
    std::string remotePlayerName;
    int remotePlayerSkin = -1;
    bool side = false;

private:
    Multiplayer() = default;
    // Connects as `userId` and joins `room`; `joined` gets the connection, `refused`
    // the service's reason, `failed` anything else. Callbacks of an attempt that has
    // since been left are not called.
    void join(const std::string& userId, const std::string& room, std::function<void(eng::NetConnectionPtr)> joined,
              std::function<void(const std::string&)> refused, std::function<void()> failed);
    // The callback runs only while the attempt it was made for is still the current one.
    template <typename... Args>
    std::function<void(Args...)> current(std::function<void(Args...)> fn);
    void closeConnections();
    void setStatus(Status s);
    void refusedWith(const std::string& reason);
    // The game room is gone before the match began: back into the queue.
    void requeue();
    void onGameFound(const eng::NetMessage& m);
    void onOpponentData(const eng::NetMessage& m);
    void onUpdate(const eng::NetMessage& m);
    void onEnded(const eng::NetMessage& m);
    void onRoomClosed();

    Status status_ = Status::idle;
    std::string notice_;
    // The current attempt: its callbacks hold it weakly, and run only while it lives.
    std::shared_ptr<char> attempt_ = std::make_shared<char>();
    eng::NetClient::PendingPtr pending_;
    eng::NetConnectionPtr matchMaking_;
    std::function<void()> succesFindingMatch_;
    eng::NetConnection::HandlerId opponentHandler_ = 0;
    nlohmann::json lastUpdate_ = nullptr;
    unsigned long updates_ = 0;
    // Rounds won by each of the service's players, counted from the updates, and
    // whether the last update showed a knock-out: a room closing after the match is over
    // is its normal end.
    int won_[2] = {0, 0};
    bool knockedOut_ = false;
};

}  // namespace game
