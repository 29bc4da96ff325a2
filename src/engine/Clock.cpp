/*
 * Game time is a frame count multiplied by a fixed step, so 60 frames give exactly 1000.078125 ms,
 * and the real time is read only for the date.
 */
#include "Clock.h"

#include <ctime>
#include <optional>

namespace eng {

namespace {
bool virtualClock = false;
std::uint64_t frames = 0;
std::optional<Date> pinnedDate;
}  // namespace

double Clock::now() { return static_cast<double>(frames) * FRAME_MS; }

void Clock::setVirtual(bool v) { virtualClock = v; }
bool Clock::isVirtual() { return virtualClock; }
void Clock::advanceFrame() { ++frames; }
std::uint64_t Clock::frameCount() { return frames; }

Date Clock::today() {
    if (pinnedDate) return *pinnedDate;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::setDate(const Date& d) { pinnedDate = d; }

// The virtual flag is kept; only setVirtual changes it.
void Clock::reset() {
    frames = 0;
    pinnedDate.reset();
}

}  // namespace eng
