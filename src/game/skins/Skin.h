#pragma once

#include <memory>
#include <string>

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

}  // namespace game
