#pragma once

#include "engine/Harness.h"

namespace game {

// The harness commands and dumps that know the game: screens and the store.
void addGameCommands(eng::Harness& h);

}  // namespace game
