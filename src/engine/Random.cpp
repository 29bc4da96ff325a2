#include "Random.h"

namespace eng {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(20261223);
    return e;
}

void Random::seed(std::uint64_t s) { engine().seed(s); }

double Random::next() {
    // 53 random bits give every double in [0, 1) with equal spacing.
    return static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace eng
