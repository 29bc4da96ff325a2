#pragma once

namespace rules {

// The exchange state of one side of a match. The values are the ones the harness and
// the network know.
enum class SideState : int {
    Neutral = 0,
    Attacking = 1,
    Pinning = 2,
    Pinned = 3,
    Dodging = 4,
};

}  // namespace rules
