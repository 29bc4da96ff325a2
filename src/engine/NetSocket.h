#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/NetConnection.h"

namespace eng {

// The socket under a room connection: one WebSocket carrying binary messages, plain or
// over TLS. The desktop's speaks through Boost.Beast, the browser's through the
// browser's own WebSocket. Handlers never run inside the call that starts them, and
// always on the display thread.
struct NetConnection::Socket {
    // An empty error means it went well.
    using Done = std::function<void(const std::string& error)>;
    using Received = std::function<void(const std::string& error, std::string_view bytes)>;

    // A socket that will speak TLS when `tls` is set; none, with the reason, when TLS
    // cannot be had (a CA file that cannot be read).
    static std::unique_ptr<Socket> make(bool tls, std::string& error);
    // TLS verifies the service's certificate against the platform's trust and, where
    // the platform lets a program add to it, this PEM file of further CAs.
    static void setTrustedCaFile(const std::string& path);
    virtual ~Socket() = default;

    // Connects to the host and port and makes the WebSocket handshake.
    virtual void open(const std::string& host, const std::string& port, Done done) = 0;
    // Reads one whole message.
    virtual void read(Received done) = 0;
    // Sends one binary message; `bytes` must stay alive until `done` runs.
    virtual void write(std::string_view bytes, Done done) = 0;
    // The close handshake.
    virtual void close(Done done) = 0;
    // Ends the connection at once, with no handshake: what is under way ends with an error.
    virtual void drop() = 0;
};

}  // namespace eng
