#pragma once

#include <cstdint>

namespace eng {

struct Date {
    int year = 1970, month = 1, day = 1;
};

// Millisecond game clock. Headless runs advance it by exactly 1000/60 ms per frame;
// windowed runs follow the real clock.
class Clock {
public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;

    static double now();
    static void setVirtual(bool v);
    static bool isVirtual();
    // Called once per display frame by the application loop.
    static void advanceFrame();
    static std::uint64_t frameCount();

    // The device's local date; a test may pin it.
    static Date today();
    static void setDate(const Date& d);
    static void reset();
};

}  // namespace eng
