#include "engine/NetLoop.h"

#include <boost/asio/io_context.hpp>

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

}  // namespace eng
