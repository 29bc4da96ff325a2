/*
 * Sends navigation requests from screens to the root; with no root, a request is dropped.
 */
#include "game/shell/Screen.h"

#include "game/shell/Game.h"

namespace game {

void Screen::onBackButton() { goToScreen("Menu"); }

void Screen::goToScreen(const std::string& screenClass, nlohmann::json params) {
    if (Game::instance) Game::instance->goToScreen(screenClass, std::move(params));
}

}  // namespace game
