#pragma once

namespace rules {

// Health, knock-outs and the end of a best-of-three match.
struct Rounds {
    static constexpr double HEALTH_START = 50;
    static constexpr int ROUNDS_TO_WIN = 2;

    enum class Knockout { None, Left, Right };

    // The left is tested first: both at 0 at once (only from the network) knocks out
    // the left.
    static Knockout knockOut(double healthLeft, double healthRight) {
        if (healthLeft <= 0) return Knockout::Left;
        if (healthRight <= 0) return Knockout::Right;
        return Knockout::None;
    }
    static bool matchDecided(int roundsLeft, int roundsRight) {
        return roundsLeft >= ROUNDS_TO_WIN || roundsRight >= ROUNDS_TO_WIN;
    }
};

}  // namespace rules
