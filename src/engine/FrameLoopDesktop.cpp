#include "FrameLoop.h"

#include <SDL.h>

namespace eng {

void FrameLoop::run(int fps, std::function<bool()> frame) {
    const double frameMs = 1000.0 / fps;
    double next = static_cast<double>(SDL_GetTicks64());
    while (frame()) {
        next += frameMs;
        double now = static_cast<double>(SDL_GetTicks64());
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
        else if (now - next > 250) next = now;  // after a stall, do not race to catch up
    }
}

}  // namespace eng
