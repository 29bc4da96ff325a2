/*
 * Decides who lunges, dodges or pins when two sides press, and how their strengths change
 * meanwhile. press and release set both states together, since each state only makes sense beside
 * the other. A hold ends through end, or later through stepHold if its timer is still running;
 * both merely report that, and calling release is left to the caller.
 */
#include "rules/Exchange.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {

void gain(double& f, double amount) { f = std::min(Exchange::MAX_FUERZA, f + amount); }
// The floor is exactly 0, which the exhaustion tests in strengthRules compare against.
void drain(double& f, double amount) { f = std::max(0.0, f - amount); }

bool isFree(SideState s) { return s == SideState::Neutral || s == SideState::Dodging; }

}  // namespace

// For r from 0 to 1 this gives 2 to 5 frames; r = 0.5 gives 2 + ceil(1.5) = 4.
int Exchange::holdFrames(double r) { return 2 + static_cast<int>(std::ceil(r * 3)); }

// Two free sides become attacker and dodger; a free side pressing against an attacker pins it, and
// the result is then true. A side that is attacking, pinning or pinned gets nothing from another
// press.
bool Exchange::press(bool leftSide) {
    bool pinned = false;
    if (leftSide) {
        if (isFree(ls)) {
            if (isFree(rs)) {
                ls = SideState::Attacking;
                rs = SideState::Dodging;
            } else if (rs == SideState::Attacking) {
                ls = SideState::Pinning;
                rs = SideState::Pinned;
            }
            pinned = rs == SideState::Pinned;
        }
    } else {
        if (isFree(rs)) {
            if (ls == SideState::Attacking) {
                ls = SideState::Pinned;
                rs = SideState::Pinning;
            } else if (isFree(ls)) {
                ls = SideState::Dodging;
                rs = SideState::Attacking;
            }
            pinned = ls == SideState::Pinned;
        }
    }
    return pinned;
}

// True means the hold may end now; otherwise the wish is kept for stepHold.
bool Exchange::end(bool leftSide) {
    if ((leftSide ? leftTimer : rightTimer) == 0) return true;
    (leftSide ? leftTryTuUp : rightTryTuUp) = true;
    return false;
}

void Exchange::release(bool leftSide) {
    const SideState s = leftSide ? ls : rs;
    // Only the side that attacks or pins can break the exchange; a dodging or pinned side letting
    // go changes nothing.
    if (s == SideState::Attacking || s == SideState::Pinning) ls = rs = SideState::Neutral;
}

bool Exchange::stepHold(bool leftSide) {
    int& timer = leftSide ? leftTimer : rightTimer;
    bool& waiting = leftSide ? leftTryTuUp : rightTryTuUp;
    if (timer > 0) --timer;
    // The timer was lowered first, so a waiting hold with 1 frame left ends on this very step.
    // Clearing the flag makes it report once.
    if (!waiting || timer != 0) return false;
    waiting = false;
    return true;
}

// Returns true only when a pinner runs out of strength. The costs are taken before that test, and
// the swapped states start to count at the next call.
bool Exchange::strengthRules(double& fl, double& fr) {
    if (ls == SideState::Neutral && rs == SideState::Neutral) {
        gain(fl, 1);
        gain(fr, 1);
    }
    if (ls == SideState::Attacking) {
        drain(fr, 1);
        gain(fl, 1);
    }
    if (rs == SideState::Attacking) {
        drain(fl, 1);
        gain(fr, 1);
    }
    if (ls == SideState::Pinning) drain(fl, PIN_COST);
    if (rs == SideState::Pinning) drain(fr, PIN_COST);
    // An exhausted pinner is left lunging at an opponent freed with full strength.
    if (fl == 0 && ls == SideState::Pinning) {
        ls = SideState::Attacking;
        rs = SideState::Neutral;
        fr = MAX_FUERZA;
        return true;
    }
    if (fr == 0 && rs == SideState::Pinning) {
        ls = SideState::Neutral;
        rs = SideState::Attacking;
        fl = MAX_FUERZA;
        return true;
    }
    return false;
}

void Exchange::resetExchange() {
    ls = rs = SideState::Neutral;
    leftTimer = rightTimer = 0;
    // A flag left set with a zero timer would make stepHold report an end at once in the next
    // exchange.
    leftTryTuUp = rightTryTuUp = false;
}

}  // namespace rules
