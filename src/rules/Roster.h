#pragma once

#include <span>

namespace rules {

// The ids of the character roster, ascending: what a peer may name as its character.
struct Roster {
    static std::span<const int> ids();
    static bool isId(int id);
};

}  // namespace rules
