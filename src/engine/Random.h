#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one seeded uniform source of the whole program.
class Random {
public:
    static void seed(std::uint64_t s);
    // Uniform in [0, 1).
    static double next();

private:
    static std::mt19937_64& engine();
};

}  // namespace eng
