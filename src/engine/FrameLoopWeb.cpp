#include "FrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace eng {

namespace {
std::function<bool()>& current() {
    static std::function<bool()> frame;
    return frame;
}

void onAnimationFrame() {
    if (!current()()) emscripten_cancel_main_loop();
}
}  // namespace

void FrameLoop::run(int /*fps*/, std::function<bool()> frame) {
    // The page's animation frames set the pace (the display's rate, 60 on most). The
    // caller's code after this call never runs: the page owns the loop from now on.
    current() = std::move(frame);
    emscripten_set_main_loop(onAnimationFrame, 0, true);
}

}  // namespace eng
