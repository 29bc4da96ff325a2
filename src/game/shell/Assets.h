#pragma once

#include <string>

namespace game {

// Where the game's data lives: art, settings. Set once by the entry from the
// command line; defaults to the build's own assets folder.
const std::string& assetsDir();
void setAssetsDir(const std::string& dir);

}  // namespace game
