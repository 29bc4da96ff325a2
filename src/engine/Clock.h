#pragma once

#include <cstdint>

namespace eng {

struct Date {
    int year = 1970, month = 1, day = 1;
};

// Millisecond game clock: one fixed step per frame in every run, so that the same
// frames give the same times (a recorded match plays again as it was). Windowed runs
// pace the frames to the real clock; headless runs go as fast as they can. `virtual`
// tells the latter: sounds then end by this clock, not by the audio device.
class Clock {
public:
    // 1000/60 rounded up to a 1024th of a millisecond: every time is then exact, so
    // the time between two frames does not depend on how long the run has lasted.
    static constexpr double FRAME_MS = 17068.0 / 1024.0;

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
