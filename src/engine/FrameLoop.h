#pragma once

#include <functional>

namespace eng {

// Drives the frame loop. The desktop runs it in a loop of its own, paced at `fps`, and
// returns when it ends; the browser runs one frame per animation frame of the page,
// since nothing may block the page, and does not return to the caller.
class FrameLoop {
public:
    // `frame` runs one display frame and returns false once the loop should end.
    static void run(int fps, std::function<bool()> frame);
};

}  // namespace eng
