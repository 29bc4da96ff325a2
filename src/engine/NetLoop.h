#pragma once

#include <memory>

namespace boost::asio {
class io_context;
}

namespace eng {

// The network's event loop. It never runs on a thread of its own: the frame loop
// polls it once per frame, so every network callback runs on the display thread.
class NetLoop {
public:
    static boost::asio::io_context& io();
    // Runs the handlers that are ready, without waiting.
    static void poll();
};

}  // namespace eng
