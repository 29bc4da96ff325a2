/*
 * Keeps one path until the game can change screen, trying at once and again on every frame; a
 * newer path replaces a waiting one.
 */
#include "ReplayOpener.h"

#include <filesystem>

#include "engine/Stage.h"
#include "game/shell/Game.h"

namespace app {

ReplayOpener::ReplayOpener(eng::Stage& stage) {
    dropped_ = stage.fileDropped.connect([this](const std::string& file) { open(file); });
    frame_ = stage.enterFrame.connect([this] { tryOpen(); });
}

void ReplayOpener::open(const std::string& file) {
    std::error_code ec;
    auto full = std::filesystem::absolute(file, ec);
    pending_ = ec ? file : full.string();
    tryOpen();
}

void ReplayOpener::tryOpen() {
    auto* g = game::Game::instance;
    // Before the game exists the path waits too, as it does during a transition.
    if (pending_.empty() || !g || g->transitionRunning()) return;
    g->goToScreen("Replay", {{"file", pending_}});
    pending_.clear();
}

}  // namespace app
