#pragma once

#include <memory>

#include "engine/App.h"
#include "engine/Container.h"
#include "game/shell/Game.h"

namespace game {

// The entry object: background silence, then the root once it is on the display.
class Main : public eng::Container {
public:
    explicit Main(eng::App& app);
    const std::shared_ptr<Game>& game() const { return _game; }
    const char* typeName() const override { return "Main"; }

private:
    std::shared_ptr<Game> _game;
    eng::Subscription deactivateSub_, activateSub_, addedSub_;
};

}  // namespace game
