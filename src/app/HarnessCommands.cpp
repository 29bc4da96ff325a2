/*
 * Gathers the commands of every area into one harness and reads the current screen's class, giving
 * an empty string while there is no game or screen.
 */
#include "app/HarnessCommands.h"

#include "game/shell/Game.h"

namespace app {

void addGameCommands(eng::Harness& h) {
    addShellCommands(h);
    addMatchCommands(h);
    addServicesCommands(h);
    addGalleryCommands(h);
    addMenuCommands(h);
    addMiniGameCommands(h);
    addTournamentCommands(h);
    addOnlineCommands(h);
    addRenderCommands(h);
    addReplayCommands(h);
}

std::string currentClass() {
    auto* s = game::Game::instance ? game::Game::instance->currentScreen() : nullptr;
    return s ? s->className() : "";
}

}  // namespace app
