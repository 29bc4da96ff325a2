#include "game/shell/Main.h"

#include "engine/Audio.h"
#include "game/shell/Hooks.h"
#include "game/shell/Tessal.h"

namespace game {

Main::Main(eng::App& app) {
    // All sound is silent while the game is in the background.
    deactivateSub_ = app.deactivated.connect([this] {
        eng::Audio::setMasterVolume(0);
        if (_game) _game->deactivated.emit();
    });
    activateSub_ = app.activated.connect([this] {
        eng::Audio::setMasterVolume(1);
        if (_game) _game->activated.emit();
    });
    // Before the root, so that a notification that started the game is heard.
    Hooks::get().entryBuilt(app);
    addedSub_ = on(eng::EventType::Added, [this](eng::Event& e) {
        if (e.target != this || _game) return;
        Tessal::getInstance().createGPS();
        _game = std::make_shared<Game>();
        addChild(_game);
        _game->start();
    });
}

}  // namespace game
