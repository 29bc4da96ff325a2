#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/asio/buffer.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>

#include "engine/NetConnection.h"

namespace boost::asio::ssl {
class context;
}

namespace eng {

// The socket under a room connection, plain WebSocket or over TLS: kept out of
// NetConnection.h so only the network sources compile the WebSocket library.
struct NetConnection::Socket {
    using Done = std::function<void(boost::beast::error_code)>;
    using Moved = std::function<void(boost::beast::error_code, std::size_t)>;

    // With `tls` set the connection speaks TLS, verifying the server's certificate
    // against the context's trust and the host name.
    static std::unique_ptr<Socket> make(boost::asio::io_context& io, std::shared_ptr<boost::asio::ssl::context> tls);
    explicit Socket(boost::asio::io_context& io) : silence(io) {}
    virtual ~Socket() = default;

    virtual boost::beast::tcp_stream& tcp() = 0;
    // The TLS handshake, if any, then the WebSocket one.
    virtual void handshake(const std::string& host, Done done) = 0;
    // Reads one whole message into `buffer`.
    virtual void read(Moved done) = 0;
    virtual void write(boost::asio::const_buffer bytes, Moved done) = 0;
    virtual void close(Done done) = 0;

    boost::beast::flat_buffer buffer;
    // Runs out when the peer has been silent too long (NetConnection::expectTraffic).
    boost::asio::steady_timer silence;
};

}  // namespace eng
