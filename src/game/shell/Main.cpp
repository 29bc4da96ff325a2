#include "game/shell/Main.h"

#include "engine/Audio.h"

namespace game {

Main::Main(eng::App& app) {
    // All sound is silent while the game is in the background.
    deactivateSub_ = app.deactivated.connect([] { eng::Audio::setMasterVolume(0); });
    activateSub_ = app.activated.connect([] { eng::Audio::setMasterVolume(1); });
    addedSub_ = on(eng::EventType::Added, [this](eng::Event& e) {
        if (e.target != this || _game) return;
        _game = std::make_shared<Game>();
        addChild(_game);
        _game->start();
    });
}

}  // namespace game
