#pragma once

#include <memory>
#include <string>

namespace eng {
class Container;
}

namespace game {

// One character of the roster.
struct Skin {
    std::string name;
    std::string frame;  // costume frame label
    int handFrame = 1;
    int index = 0;  // position in its group
    bool locked = true;
    int group = 0;
    int cost = 0;
    int id = 0;
    bool hidden = false;
};

using SkinPtr = std::shared_ptr<Skin>;

// Dresses one thumb of a two-thumb rig ("Izq" or "Der") in a character's costume
// and hand colour, with the computer player's cable hidden.
void dressRigSide(eng::Container& rig, const std::string& side, const Skin& skin);

}  // namespace game
