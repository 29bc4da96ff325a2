/*
 * Ties the network client to each round's GamePlay: a state change drops the old binding, and when
 * a GamePlay is next in the queue, its presses go out through the client and the client's updates
 * come back to it.
 */
#include "game/levels/OnlineLevel.h"

#include "game/levels/states/GamePlay.h"
#include "game/services/Multiplayer.h"

namespace game {

void OnlineLevel::gotoNextState() {
    auto& client = Multiplayer::getInstance();
    // Updates reach only the exchange that is running: after its knock-out a repeated
    // update at health 0 must not count the round twice.
    client.update = nullptr;
    // A front state of another type fails the cast, leaving the client unbound while it runs.
    auto next = _states.empty() ? nullptr : std::dynamic_pointer_cast<GamePlay>(_states.front());
    if (next) {
        next->clientSide = client.side;
        next->sendOnline = [this](const std::string& type) {
            if (type == "InputBegin") leftBeginOnline();
            else leftEndOnline();
        };
        std::weak_ptr<GamePlay> weak = next;
        client.update = [this, weak](const std::string& letter, int h1, int h2, int f1, int f2) {
            auto gp = weak.lock();
            if (gp && _currentState == gp) gp->onlineUpdate(letter, h1, h2, f1, f2);
        };
    }
    Level::gotoNextState();
}

void OnlineLevel::leftBeginOnline() { Multiplayer::getInstance().sendInputBegin(); }
void OnlineLevel::leftEndOnline() { Multiplayer::getInstance().sendInputEnd(); }

void OnlineLevel::endMatch() { goToScreen("OnlineSelectCharacter"); }

void OnlineLevel::destroy() {
    // The handler captures this level, so it must be gone before the level is.
    Multiplayer::getInstance().update = nullptr;
    Level::destroy();
}

}  // namespace game
