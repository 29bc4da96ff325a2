/*
 * Takes the player from a shared matchmaking room to a game room and turns the service's messages
 * into calls on the game's callbacks. Both connections go through join(). connectToMatchMaking()
 * has to come first, because onGameFound() stores the room id that connectToMatch() then joins.
 * localPlayerName and localPlayerSkin must be set before connectToMatch(), which sends them as the
 * introduction. After that onUpdate() passes the fight's state to `update`, while the input calls
 * send presses the other way.
 */
#include "game/services/Multiplayer.h"

#include <cstdio>
#include <sstream>

#include "engine/Random.h"
#include "engine/Settings.h"

namespace game {

namespace {

std::unique_ptr<Multiplayer> instance_;

constexpr const char* ROOM_TYPE = "MyCode";

// A random number in [0, 1) in its default decimal text form.
std::string guestUserId() {
    std::ostringstream s;
    // The stream keeps six significant digits: 0.123456789 gives "GuestUser0.123457".
    s << "GuestUser" << eng::Random::next();
    return s.str();
}

}  // namespace

Multiplayer& Multiplayer::getInstance() {
    // Plain new, because std::make_unique cannot reach the private constructor.
    if (!instance_) instance_.reset(new Multiplayer());
    return *instance_;
}

// The destructor disconnects both rooms and the next getInstance() starts afresh; the static cheat
// flags survive.
void Multiplayer::resetForTests() { instance_.reset(); }

Multiplayer::~Multiplayer() {
    // The connections' handlers point here.
    for (const auto& c : {matchMaking_, _connection})
        if (c) c->disconnect();
}

void Multiplayer::join(const std::string& userId, const std::string& room,
                       std::function<void(eng::NetConnectionPtr)> joined) {
    const std::string gameId = eng::Settings::text("multiplayerGameId");
    eng::NetClient::setServiceAddress(eng::Settings::text("multiplayerServer"));
    eng::NetClient::setTrustedCaFile(eng::Settings::text("multiplayerCaFile"));
    eng::NetClient::connect(gameId, "public", userId, "", {}, [room, joined](eng::NetClientPtr client) {
        if (TEST) client->setDevelopmentServer(eng::Settings::text("multiplayerDevServer"));
        // A room error is only logged: `joined` does not run, so the caller's connection pointer
        // stays as it was.
        client->createJoinRoom(room, ROOM_TYPE, true, {}, {}, joined, [room](const std::string& why) {
            std::fprintf(stderr, "wrendle: online room %s: %s\n", room.c_str(), why.c_str());
        });
    });
}

void Multiplayer::connectToMatchMaking(std::function<void()> succesFindingMatch) {
    succesFindingMatch_ = std::move(succesFindingMatch);
    join(guestUserId(), "matchMaking", [this](eng::NetConnectionPtr c) {
        matchMaking_ = c;
        // The ids are kept so that onGameFound() can take these two handlers off again.
        matchMakingDisconnect_ = c->addDisconnectHandler([] {});
        gameFoundHandler_ = c->addMessageHandler("gameFound", [this](const eng::NetMessage& m) { onGameFound(m); });
        c->addMessageHandler("*", [](const eng::NetMessage&) {});
    });
}

void Multiplayer::onGameFound(const eng::NetMessage& m) {
    // Stored before the callback runs, since that callback may go straight to connectToMatch().
    _roomID = m.getString(0);
    // One match per search: with its handler gone, a second gameFound cannot replace the room id.
    // The connection itself is not closed here.
    matchMaking_->removeMessageHandler("gameFound", gameFoundHandler_);
    matchMaking_->removeDisconnectHandler(matchMakingDisconnect_);
    if (succesFindingMatch_) succesFindingMatch_();
}

void Multiplayer::connectToMatch(std::function<void()> /*succesMatch*/) {
    join(localPlayerName, _roomID, [this](eng::NetConnectionPtr c) {
        _connection = c;
        c->send("MyData", {localPlayerName, localPlayerSkin});
        c->addDisconnectHandler([] {});
        opponentHandler_ = c->addMessageHandler("OpponentData", [this](const eng::NetMessage& m) { onOpponentData(m); });
        c->addMessageHandler("update", [this](const eng::NetMessage& m) { onUpdate(m); });
        c->addMessageHandler("*", [](const eng::NetMessage&) {});
    });
}

void Multiplayer::onOpponentData(const eng::NetMessage& m) {
    remotePlayerName = m.getString(0);
    // A skin that is not a whole number reads as -1, the field's initial value.
    remotePlayerSkin = m.is<std::int32_t>(1) ? m.getInt(1) : -1;
    side = m.getBoolean(2);
    // Only the first introduction counts.
    _connection->removeMessageHandler("OpponentData", opponentHandler_);
    if (onChangeDatosOpponent) onChangeDatosOpponent();
}

void Multiplayer::onUpdate(const eng::NetMessage& m) {
    // A short or mistyped update would read as health 0: a knock-out nobody scored.
    if (!m.is<std::string>(0)) return;
    // The numbers sit in slots 1 to 4; one wrong type drops the whole update, so lastUpdate_ keeps
    // the previous good one.
    for (std::size_t i = 1; i <= 4; ++i)
        if (!m.is<std::int32_t>(i)) return;
    lastUpdate_ = {m.getString(0), m.getInt(1), m.getInt(2), m.getInt(3), m.getInt(4)};
    // A copy: the fight may rebind `update` while it handles this one.
    if (auto deliver = update) deliver(m.getString(0), m.getInt(1), m.getInt(2), m.getInt(3), m.getInt(4));
}

void Multiplayer::sendInputBegin() {
    // Until the game room is joined a press is dropped, not queued.
    if (_connection) _connection->send("InputBegin");
}

void Multiplayer::sendInputEnd() {
    if (_connection) _connection->send("InputEnd");
}

nlohmann::json Multiplayer::dump() const {
    return {
        {"matchMaking", matchMaking_ && matchMaking_->connected()},
        {"gameRoom", _connection && _connection->connected()},
        {"roomID", _roomID},
        {"side", side},
        {"localPlayerName", localPlayerName},
        {"localPlayerSkin", localPlayerSkin},
        {"remotePlayerName", remotePlayerName},
        {"remotePlayerSkin", remotePlayerSkin},
        {"lastUpdate", lastUpdate_},
    };
}

}  // namespace game
