#pragma once

#include <memory>
#include <string>

#include "game/skins/Skin.h"

namespace game {

// One participant of a match or a tournament.
struct TPlayer {
    SkinPtr skin;
    std::string name;
    bool ai = false;
    bool looser = false;

    TPlayer() = default;
    TPlayer(SkinPtr s, std::string n = "", bool a = false)
        : skin(std::move(s)), name(std::move(n)), ai(a) {}
};

using TPlayerPtr = std::shared_ptr<TPlayer>;

}  // namespace game
