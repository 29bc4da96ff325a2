#pragma once

#include <memory>
#include <string>

#include "engine/LocalGamesService.h"

namespace eng {
class App;
class Stage;
}  // namespace eng

namespace game {

class Game;
class Screen;

// Where the shell hands over to the rooms above it: the entry, the root and the store
// facade call these at their moments, and the wiring plugs in what answers them (the
// sharing, notifications, ads, analytics, sounds, effects, the roster and the service
// views), so that the shell knows none of them. Unplugged, every hook does nothing.
class Hooks {
public:
    virtual ~Hooks() = default;

    static Hooks& get();
    static void install(std::unique_ptr<Hooks> hooks);

    // The entry is being built, before the root exists.
    virtual void entryBuilt(eng::App& /*app*/) {}
    // Root start-up once the store is named, before the language is chosen.
    virtual void rootStarting(eng::Stage& /*stage*/) {}
    // Root start-up once the language is chosen: Game::PLAYER_L and PLAYER_R.
    virtual void createPlayers() {}
    // A new screen of class `cls` is on the display and has run init().
    virtual void screenShown(Game& /*root*/, Screen& /*screen*/, const std::string& /*cls*/) {}
    // Once per display frame, after the current screen's update().
    virtual void frame() {}
    // The device back key; true when something above the screen took it.
    virtual bool backKey() { return false; }
    // The games service's built-in views.
    virtual eng::LocalGamesService::Views gamesServiceViews() { return {}; }
};

}  // namespace game
