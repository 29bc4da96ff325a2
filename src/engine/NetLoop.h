#pragma once

#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace eng {

// The network's event loop. It never runs on a thread of its own: the frame loop
// polls it once per frame, so every network callback runs on the display thread.
class NetLoop {
public:
    // The desktop's loop (Boost.Asio); the browser build has none.
    static boost::asio::io_context& io();
    // Runs the handlers that are ready, without waiting.
    static void poll();
    // Runs `fn` at the next poll.
    static void post(std::function<void()> fn);
};

// A one-shot timer of real time on the network's loop. Cancelled, restarted or
// destroyed, it does not fire for the earlier start.
class NetTimer {
public:
    NetTimer();
    ~NetTimer();
    NetTimer(const NetTimer&) = delete;
    NetTimer& operator=(const NetTimer&) = delete;

    void start(int ms, std::function<void()> fire);
    void cancel();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
