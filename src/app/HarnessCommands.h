#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Harness.h"

namespace game {
class Level;
}

// The harness commands and dumps that know the game's screens. Each area of the game
// keeps its commands in a file of its own here; addGameCommands adds them all.
namespace app {

void addGameCommands(eng::Harness& h);

void addShellCommands(eng::Harness& h);
void addMatchCommands(eng::Harness& h);
void addServicesCommands(eng::Harness& h);
void addGalleryCommands(eng::Harness& h);
void addMenuCommands(eng::Harness& h);
void addMiniGameCommands(eng::Harness& h);
void addTournamentCommands(eng::Harness& h);
void addOnlineCommands(eng::Harness& h);
void addRenderCommands(eng::Harness& h);
void addReplayCommands(eng::Harness& h);

// What `dump level` prints of a match.
nlohmann::json levelDump(const game::Level& level);

// The class of the current screen, or empty.
std::string currentClass();

}  // namespace app
