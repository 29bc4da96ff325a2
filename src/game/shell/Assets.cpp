/*
 * Keeps the assets folder in one function-local string that starts as WRENDLE_ASSETS.
 */
#include "game/shell/Assets.h"

namespace game {

namespace {
std::string& dir() {
    static std::string d = WRENDLE_ASSETS;
    return d;
}
}  // namespace

const std::string& assetsDir() { return dir(); }
void setAssetsDir(const std::string& d) { dir() = d; }

}  // namespace game
