#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

#include "server/Counters.h"
#include "server/WebFiles.h"

namespace server {

// One answer of the web folder written to a connection, plain (a beast::basic_stream) or
// TLS, then the connection closed. It is written a piece at a time (a file in pieces of
// a few kilobytes, never whole in memory), each piece within `stall` or the connection
// goes: a client that stops reading holds its slot no longer than one that never asks.
template <typename Stream>
class WebAnswer : public std::enable_shared_from_this<WebAnswer<Stream>> {
public:
    // `done` runs once, when the connection is through, whichever way.
    static void send(Stream& stream, WebFiles::Reply reply, std::chrono::seconds stall, Counters& counters,
                     std::function<void()> done) {
        auto self = std::make_shared<WebAnswer>(stream, stall, std::move(done));
        std::visit(
            [&](auto& response) {
                ++(response.result_int() < 400 ? counters.webServed : counters.webRefused);
                using Body = typename std::decay_t<decltype(response)>::body_type;
                self->write(std::make_shared<Writing<Body>>(std::move(response)));
            },
            reply);
    }

    WebAnswer(Stream& stream, std::chrono::seconds stall, std::function<void()> done)
        : stream_(stream), stall_(stall), done_(std::move(done)) {}

private:
    template <typename Body>
    struct Writing {
        explicit Writing(boost::beast::http::response<Body> r) : response(std::move(r)) {}
        boost::beast::http::response<Body> response;
        boost::beast::http::response_serializer<Body> serializer{response};
    };

    template <typename Body>
    void write(std::shared_ptr<Writing<Body>> w) {
        boost::beast::get_lowest_layer(stream_).expires_after(stall_);
        boost::beast::http::async_write_some(
            stream_, w->serializer, [self = this->shared_from_this(), w](boost::beast::error_code ec, std::size_t) {
                if (ec) return self->done_();
                if (w->serializer.is_done()) return self->close();
                self->write(w);
            });
    }

    void close() {
        // Plain: the stream is its own lowest layer.
        if constexpr (std::is_same_v<Stream, boost::beast::lowest_layer_type<Stream>>) {
            boost::beast::error_code ec;
            stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
            done_();
        } else {
            // The TLS close, then the connection: the client sees a whole answer.
            boost::beast::get_lowest_layer(stream_).expires_after(stall_);
            stream_.async_shutdown([self = this->shared_from_this()](boost::beast::error_code) { self->done_(); });
        }
    }

    Stream& stream_;
    const std::chrono::seconds stall_;
    const std::function<void()> done_;
};

}  // namespace server
