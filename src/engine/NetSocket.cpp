/*
 * Speaks WebSocket through Boost.Beast, with one template serving both a plain TCP stream and a
 * TLS one. The factory picks the stream by whether it is given a TLS context. The handshake has to
 * succeed before messages are read or written: over TLS it secures the stream first and then makes
 * the WebSocket upgrade inside it.
 */
#include "engine/NetSocket.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace eng {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

template <class Stream>
struct WebSocket : NetConnection::Socket {
    WebSocket(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls)
        : Socket(io), tls_(std::move(tls)), ws_(make(io)) {}

    beast::tcp_stream& tcp() override { return beast::get_lowest_layer(ws_); }

    void handshake(const std::string& host, Done done) override {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            auto& ssl = ws_.next_layer();
            // Names go in the server name indication; addresses are only checked.
            beast::error_code notAddress;
            asio::ip::make_address(host, notAddress);
            if (notAddress && !SSL_set_tlsext_host_name(ssl.native_handle(), host.c_str()))
                return done(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
            // Set before the handshake starts, because the certificate is checked against the host
            // during it.
            ssl.set_verify_callback(asio::ssl::host_name_verification(host));
            ssl.async_handshake(asio::ssl::stream_base::client, [this, host, done](beast::error_code ec) {
                if (ec) return done(ec);
                ws_.async_handshake(host, "/", done);
            });
        } else {
            ws_.async_handshake(host, "/", done);
        }
    }

    void read(Moved done) override { ws_.async_read(buffer, std::move(done)); }

    void write(asio::const_buffer bytes, Moved done) override {
        // Messages are MessagePack, which need not be valid UTF-8 as a text frame must be.
        ws_.binary(true);
        ws_.async_write(bytes, std::move(done));
    }

    void close(Done done) override { ws_.async_close(websocket::close_code::normal, std::move(done)); }

private:
    Stream make(asio::io_context& io) {
        if constexpr (std::is_same_v<Stream, TlsStream>)
            return Stream(io, *tls_);
        else
            return Stream(io);
    }

    // Kept while the stream lives: its TLS state was made from it.
    std::shared_ptr<asio::ssl::context> tls_;
    // Declared after tls_, since members are initialised in that order and make() dereferences
    // tls_ for a TLS stream.
    Stream ws_;
};

}  // namespace

std::unique_ptr<NetConnection::Socket> NetConnection::Socket::make(asio::io_context& io,
                                                                   std::shared_ptr<asio::ssl::context> tls) {
    // A null context means plain, so the TLS stream is built just when there is one to
    // dereference.
    if (tls) return std::make_unique<WebSocket<TlsStream>>(io, std::move(tls));
    return std::make_unique<WebSocket<PlainStream>>(io, nullptr);
}

}  // namespace eng
