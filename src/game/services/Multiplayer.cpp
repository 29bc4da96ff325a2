/*
 * Pairs the player with an opponent through a queue room, then carries presses and fight state
 * over a game room. connectToMatchMaking() comes first; "gameFound" stores the room's id and sets
 * the status to paired, which connectToMatch() requires. The callbacks that change state are
 * wrapped by current(), so replacing one token in closeConnections() silences a whole attempt at
 * once. The status also decides what a closing connection means: a loss, a return to the queue, or
 * nothing.
 */
#include "game/services/Multiplayer.h"

#include <cstdio>
#include <sstream>

#include "engine/Random.h"
#include "engine/Settings.h"
#include "rules/Rounds.h"

namespace game {

namespace {

// Built on first use. resetForTests() destroys it, so a reference taken from getInstance() earlier
// must not be used afterwards.
std::unique_ptr<Multiplayer> instance_;

constexpr const char* ROOM_TYPE = "MyCode";
constexpr const char* REQUEUED = "ONLINE_REQUEUED";

// A random number in [0, 1) in its default decimal text form.
std::string guestUserId() {
    std::ostringstream s;
    s << "GuestUser" << eng::Random::next();
    return s.str();
}

}  // namespace

// The switch has no default, so a compiler can warn when a new status is left out; the return
// after it serves only values outside the enum.
const char* Multiplayer::statusName(Status s) {
    switch (s) {
        case Status::idle: return "idle";
        case Status::connecting: return "connecting";
        case Status::looking: return "looking";
        case Status::paired: return "paired";
        case Status::playing: return "playing";
        case Status::unreachable: return "unreachable";
        case Status::refused: return "refused";
        case Status::full: return "full";
        case Status::lost: return "lost";
        case Status::opponentLeft: return "opponentLeft";
        case Status::idleMatch: return "idleMatch";
    }
    return "idle";
}

Multiplayer& Multiplayer::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!instance_) instance_.reset(new Multiplayer());
    return *instance_;
}

void Multiplayer::resetForTests() { instance_.reset(); }

// The connections' handlers point here.
Multiplayer::~Multiplayer() { closeConnections(); }

// The wrapper holds the token weakly and tests it at each call, so a callback that fires late does
// nothing. The test comes only before fn: a handler that itself closes the attempt still runs to
// its end.
template <typename... Args>
std::function<void(Args...)> Multiplayer::current(std::function<void(Args...)> fn) {
    return [token = std::weak_ptr<char>(attempt_), fn = std::move(fn)](Args... args) {
        if (!token.expired()) fn(args...);
    };
}

// attempt_ is the only strong reference to the token, so replacing it first makes the old
// callbacks expire before cancel() and disconnect() can set them off. The status, the notice and
// the pairing callback are left to the caller.
void Multiplayer::closeConnections() {
    // Whatever the closes set off belongs to an attempt that is over.
    attempt_ = std::make_shared<char>();
    if (pending_) pending_->cancel();
    pending_.reset();
    for (auto* c : {&matchMaking_, &_connection}) {
        if (*c) (*c)->disconnect();
        c->reset();
    }
}

void Multiplayer::leave() {
    closeConnections();
    succesFindingMatch_ = nullptr;
    notice_.clear();
    setStatus(Status::idle);
}

// Unlike leave(), this keeps the pairing callback. An idle client stays idle, while any other
// status, even an ended one such as full, becomes lost.
void Multiplayer::abandon() {
    closeConnections();
    notice_.clear();
    if (status_ != Status::idle) setStatus(Status::lost);
}

void Multiplayer::setStatus(Status s) {
    if (s != status_) std::fprintf(stderr, "wrendle: online %s\n", statusName(s));
    status_ = s;
}

// Works in two steps: connect() yields a client, and the client then asks for the room. pending_
// is set only in the second step, so an attempt left during the first is stopped by its token
// alone. Each of the three outcomes drops pending_ before passing the result on, because the
// callback may start a new join that sets it again.
void Multiplayer::join(const std::string& userId, const std::string& room,
                       std::function<void(eng::NetConnectionPtr)> joined,
                       std::function<void(const std::string&)> refused, std::function<void()> failed) {
    const std::string gameId = eng::Settings::text("multiplayerGameId");
    eng::NetClient::setServiceAddress(eng::Settings::text("multiplayerServer"));
    eng::NetClient::setTrustedCaFile(eng::Settings::text("multiplayerCaFile"));
    auto onJoined = current(std::function<void(eng::NetConnectionPtr)>([this, joined](eng::NetConnectionPtr c) {
        pending_.reset();
        joined(c);
    }));
    auto onRefused = current(std::function<void(const std::string&)>([this, room, refused](const std::string& why) {
        pending_.reset();
        std::fprintf(stderr, "wrendle: online room %s refused: %s\n", room.c_str(), why.c_str());
        refused(why);
    }));
    auto onFailed = current(std::function<void(const std::string&)>([this, room, failed](const std::string& why) {
        pending_.reset();
        std::fprintf(stderr, "wrendle: online room %s: %s\n", room.c_str(), why.c_str());
        failed();
    }));
    auto onClient = current(std::function<void(eng::NetClientPtr)>([=, this](eng::NetClientPtr client) {
        if (TEST) client->setDevelopmentServer(eng::Settings::text("multiplayerDevServer"));
        pending_ = client->createJoinRoom(room, ROOM_TYPE, true, {}, {}, onJoined, onFailed, onRefused);
    }));
    eng::NetClient::connect(gameId, "public", userId, "", {}, onClient);
}

// Also the way back into the queue for requeue(), so it must work from any status: the old attempt
// is closed before the new one's callbacks are made, or they would be bound to the expired token.
void Multiplayer::connectToMatchMaking(std::function<void()> succesFindingMatch) {
    closeConnections();
    succesFindingMatch_ = std::move(succesFindingMatch);
    notice_.clear();
    setStatus(Status::connecting);
    join(
        guestUserId(), "matchMaking",
        [this](eng::NetConnectionPtr c) {
            matchMaking_ = c;
            setStatus(Status::looking);
            c->addDisconnectHandler(current(std::function<void()>([this] {
                // The service closes the queue's connection itself after "gameFound".
                if (status_ == Status::looking) setStatus(Status::lost);
            })));
            c->addMessageHandler("gameFound", current(std::function<void(const eng::NetMessage&)>(
                                                  [this](const eng::NetMessage& m) { onGameFound(m); })));
            c->addMessageHandler("refused", current(std::function<void(const eng::NetMessage&)>(
                                                [this](const eng::NetMessage& m) { refusedWith(m.getString(0)); })));
            c->addMessageHandler("*", [](const eng::NetMessage&) {});
        },
        [this](const std::string& reason) { refusedWith(reason); }, [this] { setStatus(Status::unreachable); });
}

void Multiplayer::refusedWith(const std::string& reason) {
    closeConnections();
    setStatus(reason == "full" ? Status::full : Status::refused);
}

// Only the first "gameFound" counts, as it moves the status away from looking. The attempt's token
// stays the same, so the queue's disconnect handler is still live and is held back by the status
// alone; paired must therefore be set before disconnect().
void Multiplayer::onGameFound(const eng::NetMessage& m) {
    if (status_ != Status::looking) return;
    _roomID = m.getString(0);
    // The queue has done its work; its connection closing is no loss.
    setStatus(Status::paired);
    notice_.clear();
    matchMaking_->disconnect();
    if (succesFindingMatch_) succesFindingMatch_();
}

void Multiplayer::requeue() {
    // A copy, since connectToMatchMaking() assigns the member anew.
    auto found = succesFindingMatch_;
    connectToMatchMaking(found);
    // Set last, because connectToMatchMaking() clears the notice.
    notice_ = REQUEUED;
}

// Does nothing unless a room has been named. What the previous opponent and match left is cleared
// before joining, so old round wins cannot make a new match look decided in onRoomClosed();
// updates_ is not reset and counts on across matches.
void Multiplayer::connectToMatch(std::function<void()> /*succesMatch*/) {
    if (status_ != Status::paired) return;
    remotePlayerName.clear();
    remotePlayerSkin = -1;
    lastUpdate_ = nullptr;
    won_[0] = won_[1] = 0;
    knockedOut_ = false;
    join(
        localPlayerName, _roomID,
        [this](eng::NetConnectionPtr c) {
            _connection = c;
            c->send("MyData", {localPlayerName, localPlayerSkin});
            c->addDisconnectHandler(current(std::function<void()>([this] { onRoomClosed(); })));
            // Turns a member function into a message handler bound to the current attempt.
            auto handle = [this](void (Multiplayer::*fn)(const eng::NetMessage&)) {
                return current(std::function<void(const eng::NetMessage&)>(
                    [this, fn](const eng::NetMessage& m) { (this->*fn)(m); }));
            };
            opponentHandler_ = c->addMessageHandler("OpponentData", handle(&Multiplayer::onOpponentData));
            c->addMessageHandler("update", handle(&Multiplayer::onUpdate));
            c->addMessageHandler("matchEnded", handle(&Multiplayer::onEnded));
            c->addMessageHandler("*", [](const eng::NetMessage&) {});
        },
        // A room that turns the client away, or cannot be reached, is no place to wait.
        [this](const std::string&) { requeue(); }, [this] { requeue(); });
}

// Before the opponent is introduced, a closed room means a new search. During play it is a loss
// only while neither side has won the match; after a decided match the status stays playing.
void Multiplayer::onRoomClosed() {
    if (status_ == Status::paired) return requeue();
    const bool over = rules::Rounds::matchDecided(won_[0], won_[1]);
    if (status_ == Status::playing && !over) setStatus(Status::lost);
}

void Multiplayer::onOpponentData(const eng::NetMessage& m) {
    remotePlayerName = m.getString(0);
    // A skin that is missing or not an integer becomes -1, the same value as before any
    // introduction.
    remotePlayerSkin = m.is<std::int32_t>(1) ? m.getInt(1) : -1;
    side = m.getBoolean(2);
    // Only the first introduction counts.
    _connection->removeMessageHandler("OpponentData", opponentHandler_);
    setStatus(Status::playing);
    // From here the service sends updates many times a second, between rounds too.
    _connection->expectTraffic(SILENCE_MS);
    if (onChangeDatosOpponent) onChangeDatosOpponent();
}

void Multiplayer::onUpdate(const eng::NetMessage& m) {
    // A short or mistyped update would read as health 0: a knock-out nobody scored.
    if (!m.is<std::string>(0)) return;
    for (std::size_t i = 1; i <= 4; ++i)
        if (!m.is<std::int32_t>(i)) return;
    lastUpdate_ = {m.getString(0), m.getInt(1), m.getInt(2), m.getInt(3), m.getInt(4)};
    ++updates_;
    const auto ko = rules::Rounds::knockOut(m.getInt(1), m.getInt(2));
    // A knock-out is counted when it first appears, not in every update that repeats it: the run
    // None, Left, Left, None adds one to won_[1]. Left credits index 1, the other side, and any
    // other knock-out credits index 0.
    if (ko != rules::Rounds::Knockout::None && !knockedOut_) ++won_[ko == rules::Rounds::Knockout::Left ? 1 : 0];
    knockedOut_ = ko != rules::Rounds::Knockout::None;
    // A copy: the fight may rebind `update` while it handles this one.
    if (auto deliver = update) deliver(m.getString(0), m.getInt(1), m.getInt(2), m.getInt(3), m.getInt(4));
}

// The reason is copied out and the attempt closed before the status is set, so the room's own
// disconnect handler can no longer run and replace the result. "maxMatch" gives idleMatch plus a
// note, "idleMatch" gives the same status without setting one, and an unknown reason counts as
// lost.
void Multiplayer::onEnded(const eng::NetMessage& m) {
    const std::string reason = m.getString(0);
    closeConnections();
    // A match stopped for running too long is told apart only by its note.
    if (reason == "maxMatch") notice_ = "ONLINE_MAX_MATCH";
    setStatus(reason == "opponentLeft" ? Status::opponentLeft
              : reason == "idleMatch" || reason == "maxMatch" ? Status::idleMatch
                                                             : Status::lost);
}

void Multiplayer::sendInputBegin() {
    // Without a game room the press is dropped, not kept for later.
    if (_connection) _connection->send("InputBegin");
}

void Multiplayer::sendInputEnd() {
    if (_connection) _connection->send("InputEnd");
}

nlohmann::json Multiplayer::dump() const {
    return {
        {"status", statusName(status_)},
        {"notice", notice_},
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
