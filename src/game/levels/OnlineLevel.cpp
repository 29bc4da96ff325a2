#include "game/levels/OnlineLevel.h"

#include "game/levels/states/GamePlay.h"
#include "game/replays/ReplayRecorder.h"
#include "game/services/Multiplayer.h"
#include "game/shell/Game.h"

namespace game {

void OnlineLevel::init() {
    Level::init();
    if (_recorder) _recorder->setSide(Multiplayer::getInstance().side);
    // The opponent is not left fighting a player who has gone to the background.
    if (Game::instance)
        deactivated_ = Game::instance->deactivated.connect([] { Multiplayer::getInstance().abandon(); });
}

void OnlineLevel::update() {
    Level::update();
    auto& client = Multiplayer::getInstance();
    const std::string failure = OnlineMessage::textFor(client.status());
    if (failure.empty() || message.showing()) return;
    // The match stops where it is: the connection is closed, nothing more comes.
    client.update = nullptr;
    message.show(*this, client.notice().empty() ? failure : client.notice(), nullptr, [this] { goToScreen("OnlineSelectCharacter"); });
}

void OnlineLevel::gotoNextState() {
    auto& client = Multiplayer::getInstance();
    // Updates reach only the exchange that is running: after its knock-out a repeated
    // update at health 0 must not count the round twice.
    client.update = nullptr;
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
            if (!gp || _currentState != gp) return;
            // What the player sees is made of these: the replay keeps them.
            if (_recorder) _recorder->addUpdate(letter, h1, h2, f1, f2);
            gp->onlineUpdate(letter, h1, h2, f1, f2);
        };
    }
    Level::gotoNextState();
}

void OnlineLevel::leftBeginOnline() { Multiplayer::getInstance().sendInputBegin(); }
void OnlineLevel::leftEndOnline() { Multiplayer::getInstance().sendInputEnd(); }

void OnlineLevel::endMatch() { goToScreen("OnlineSelectCharacter"); }

void OnlineLevel::destroy() {
    deactivated_ = {};
    message.hide();
    auto& client = Multiplayer::getInstance();
    client.update = nullptr;
    client.leave();
    Level::destroy();
}

}  // namespace game
