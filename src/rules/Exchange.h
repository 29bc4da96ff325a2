#pragma once

#include "rules/SideState.h"

namespace rules {

// The pair of side states and the minimum-hold counters of a fight, with the rules
// that move them. Presses and releases are applied one at a time as they arrive; a
// release made while its side's hold counter runs waits for the counter.
class Exchange {
public:
    static constexpr double PIN_DAMAGE = 1.8;
    static constexpr double PIN_COST = 6;
    static constexpr double MAX_FUERZA = 100;

    // A press of one side moves the pair; true when it made the other side Pinned.
    // Every press then restarts its side's hold counter (restartHold).
    bool press(bool leftSide);
    void restartHold(bool leftSide, int hold) { (leftSide ? leftTimer : rightTimer) = hold; }
    // A release request: true when it applies at once (then call release), false when
    // it waits for the hold counter.
    bool end(bool leftSide);
    // Frees both sides when the releasing side attacks or pins.
    void release(bool leftSide);
    // One frame of a side's hold counter; true when a waiting release is now due.
    bool stepHold(bool leftSide);
    // The strength rules of one frame, each value kept within 0..MAX_FUERZA. True when
    // an exhausted pin broke (the pair changed).
    bool strengthRules(double& fuerzaLeft, double& fuerzaRight);
    // The hold counter for a uniform draw r in [0, 1): 3, 4 or 5 frames (2 for r = 0).
    static int holdFrames(double r);
    // Back to (Neutral, Neutral) with no counters running.
    void resetExchange();

    SideState ls = SideState::Neutral;
    SideState rs = SideState::Neutral;
    int leftTimer = 0, rightTimer = 0;
    bool leftTryTuUp = false, rightTryTuUp = false;
};

}  // namespace rules
