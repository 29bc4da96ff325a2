#include "engine/NetLoop.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

namespace eng {

boost::asio::io_context& NetLoop::io() {
    // Never destroyed: sockets held by other singletons are closed in their own
    // destructors, which may run after any static of this file.
    static auto* context = new boost::asio::io_context();
    return *context;
}

void NetLoop::poll() {
    auto& context = io();
    context.poll();
    // A loop that ran out of work stops; the next connection must find it ready.
    if (context.stopped()) context.restart();
}

void NetLoop::post(std::function<void()> fn) { boost::asio::post(io(), std::move(fn)); }

struct NetTimer::Impl {
    boost::asio::steady_timer timer{NetLoop::io()};
};

NetTimer::NetTimer() : impl_(std::make_unique<Impl>()) {}
NetTimer::~NetTimer() = default;

void NetTimer::start(int ms, std::function<void()> fire) {
    impl_->timer.expires_after(std::chrono::milliseconds(ms));
    impl_->timer.async_wait([fire = std::move(fire)](boost::system::error_code ec) {
        if (!ec) fire();
    });
}

void NetTimer::cancel() { impl_->timer.cancel(); }

}  // namespace eng
