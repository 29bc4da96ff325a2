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
// when it next builds its list. Failures and disconnects are ignored: the wait screen
// keeps waiting and the player leaves with the back key.
class Multiplayer {
public:
    static inline bool cheat1 = false;  // the menu's logo taps
    static inline bool cheat2 = false;  // the credits' left-thumb taps
    // When set, both connections go to the development server of the settings.
    static constexpr bool TEST = false;

    ~Multiplayer();
    static Multiplayer& getInstance();
    static void resetForTests();

    void connectToMatchMaking(std::function<void()> succesFindingMatch);
    void connectToMatch(std::function<void()> succesMatch);
    void sendInputBegin();
    void sendInputEnd();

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
    // Connects as `userId` and joins `room`; `joined` gets the connection.
    void join(const std::string& userId, const std::string& room, std::function<void(eng::NetConnectionPtr)> joined);
    void onGameFound(const eng::NetMessage& m);
    void onOpponentData(const eng::NetMessage& m);
    void onUpdate(const eng::NetMessage& m);

    eng::NetConnectionPtr matchMaking_;
    std::function<void()> succesFindingMatch_;
    eng::NetConnection::HandlerId gameFoundHandler_ = 0, matchMakingDisconnect_ = 0, opponentHandler_ = 0;
    nlohmann::json lastUpdate_ = nullptr;
};

}  // namespace game
