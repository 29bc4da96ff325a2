/*
 * Tells game time and the date: on the virtual clock from a frame counter, otherwise from SDL
 * ticks, with a pinned date taking precedence over the system one.
 */
#include "Clock.h"

#include <SDL.h>

#include <ctime>
#include <optional>

namespace eng {

namespace {
bool virtualClock = false;
std::uint64_t frames = 0;
std::uint64_t realStart = 0;
std::optional<Date> pinnedDate;
}  // namespace

double Clock::now() {
    // Multiplying the count keeps rounding errors from adding up frame by frame.
    if (virtualClock) return static_cast<double>(frames) * FRAME_MS;
    // The first real-time call sets the origin.
    if (realStart == 0) realStart = SDL_GetTicks64();
    return static_cast<double>(SDL_GetTicks64() - realStart);
}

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

// The virtual or real mode stays as it was.
void Clock::reset() {
    frames = 0;
    realStart = 0;
    pinnedDate.reset();
}

}  // namespace eng
