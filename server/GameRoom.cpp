/*
 * Runs one match from its wait for two players to its end. Clients take seats through join(),
 * message() stores a name and character for each seat, and the second valid set makes start()
 * create the match. From then on tick() steps it and message() feeds it presses, both sending the
 * state when the match's revision differs from the last one sent. While match_ is null the room is
 * still waiting; once finished_ is set, tick() does nothing.
 */
#include "server/GameRoom.h"

#include <utility>

#include "rules/Roster.h"
#include "server/PlayerName.h"

namespace server {

using eng::NetMessage;

// Starting ticks_ at age shortens the wait for a start: with the default join limit of 1800 and an
// age of 1200, 600 ticks remain.
GameRoom::GameRoom(std::string id, std::array<std::string, 2> secrets, rules::Match::Timing timing, Limits limits,
                   std::function<double()> random, Counters& counters, int phase, int age)
    : id_(std::move(id)), secrets_(std::move(secrets)), timing_(timing), limits_(limits),
      random_(std::move(random)), counters_(counters), ticks_(age), phase_(phase) {}

int GameRoom::seatOf(const std::string& secret) const {
    for (int seat = 0; seat < 2; ++seat)
        if (!secret.empty() && secrets_[seat] == secret) return seat;
    return -1;
}

int GameRoom::seatHeldBy(const Peer* peer) const {
    // A null peer must not match, or it would be found in an empty seat.
    for (int seat = 0; seat < 2; ++seat)
        if (peer && peers_[seat] == peer) return seat;
    return -1;
}

void GameRoom::join(int seat, Peer* peer) {
    peers_[seat] = peer;
    left_[seat] = false;
}

void GameRoom::leave(int seat) {
    peers_[seat] = nullptr;
    left_[seat] = true;
    // Before the match exists there is nothing to forfeit; left_ keeps the departure for start()
    // to act on.
    if (match_) forfeit(seat);
    if (!peers_[0] && !peers_[1]) finished_ = true;
}

void GameRoom::forfeit(int seat) {
    match_->forfeit(seat);
    // The other wins; it is told at once rather than left to watch the forfeits play out.
    if (Peer* other = peers_[1 - seat]; other && match_->phase() != rules::Match::Phase::Over)
        other->send(NetMessage("matchEnded", {std::string("opponentLeft")}));
}

bool GameRoom::message(int seat, const NetMessage& m) {
    if (m.type() == "MyData") {
        // Only the first data counts: a player cannot change character mid-match.
        if (match_ || skins_[seat] >= 0) return true;
        if (!m.is<std::string>(0) || !m.is<std::int32_t>(1) || !rules::Roster::isId(m.getInt(1))) {
            ++counters_.invalid;
            return true;
        }
        names_[seat] = PlayerName::clean(m.getString(0));
        skins_[seat] = m.getInt(1);
        if (skins_[0] >= 0 && skins_[1] >= 0) start();
        return true;
    }
    if (m.type() == "InputBegin" || m.type() == "InputEnd") {
        // A press by either player restarts the idle count; a release does not, so a button held
        // down still runs towards the limit.
        if (match_ && m.type() == "InputBegin") idleTicks_ = 0;
        if (match_) (m.type() == "InputBegin") ? match_->press(seat) : match_->release(seat);
        if (match_ && match_->revision() != sentRevision_) sendUpdate();
        return true;
    }
    return false;
}

void GameRoom::start() {
    match_ = std::make_unique<rules::Match>(timing_, random_);
    for (int seat = 0; seat < 2; ++seat) {
        const int other = 1 - seat;
        if (peers_[seat]) peers_[seat]->send(NetMessage("OpponentData", {names_[other], skins_[other], seat == 1}));
    }
    // One of them may have gone while the other was still choosing.
    for (int seat = 0; seat < 2; ++seat)
        if (left_[seat]) forfeit(seat);
    sendUpdate();
}

void GameRoom::sendUpdate() {
    const rules::Match& m = *match_;
    // Packed once for both.
    const Peer::Packed update =
        Peer::pack(NetMessage("update", {m.letter(), m.health(0), m.health(1), m.strength(0), m.strength(1)}));
    for (Peer* p : peers_)
        if (p) p->send(update);
    sentRevision_ = m.revision();
}

void GameRoom::stop(const char* reason) {
    const Peer::Packed ended = Peer::pack(NetMessage("matchEnded", {std::string(reason)}));
    for (Peer* p : peers_)
        if (p) p->send(ended);
    sendUpdate();
    closeAll();
}

void GameRoom::closeAll() {
    for (Peer*& p : peers_)
        if (p) {
            p->close();
            p = nullptr;
        }
    finished_ = true;
}

void GameRoom::tick() {
    if (finished_) return;
    ++ticks_;
    if (!match_) {
        if (ticks_ >= limits_.join) closeAll();
        return;
    }
    match_->step();
    // Checked before the limits, so a match that ends on the very tick a limit falls due closes
    // without a stop reason.
    if (match_->phase() == rules::Match::Phase::Over) {
        sendUpdate();
        closeAll();
        return;
    }
    if (++idleTicks_ >= limits_.idle) return stop("idleMatch");
    if (++matchTicks_ >= limits_.match) return stop("maxMatch");
    // With phase_ 0 the regular update falls on even ticks, with 1 on odd ones.
    if ((ticks_ + phase_) % TICKS_PER_UPDATE == 0 || match_->revision() != sentRevision_) sendUpdate();
}

}  // namespace server
