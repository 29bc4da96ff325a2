#pragma once

#include <cstdint>
#include <memory>

#include "engine/Container.h"

namespace game {

// The ring balance. The store is the reference: every operation re-reads "rings" first.
class RingManager {
public:
    // The balance of a new player, written at the first use when "rings" is absent.
    static constexpr int startRings = 3500;

    static int getRings();
    static void addRings(int amount);
    static void removeRings(int amount);
    // Sets the balance to 0 (the wipe of the store).
    static void reset();

    // A ring counter (art RingsCounterMC: text `ringsAmount`, clip `background`) shows
    // the balance now and counts up to every later increase, once per display frame,
    // until it leaves the display tree. It never counts down.
    static void registerForTransition(const eng::ContainerPtr& counter);
    // The value the counters show while counting, shared by all of them.
    static double transition() { return transition_; }

    // Forgets the first use, so the next call on a fresh store writes startRings again.
    static void resetForTests();

private:
    static std::int64_t read();
    static void write(std::int64_t value);

    static bool started_;
    static int rings_;  // the last balance read or written
    static double transition_;
};

}  // namespace game
