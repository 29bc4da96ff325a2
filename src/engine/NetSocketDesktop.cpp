/*
 * Carries a room's messages over Boost.Beast on the desktop, plain or over TLS. Opening is a chain
 * on the network loop: look up the host, connect, do the TLS handshake if there is one, then the
 * WebSocket handshake. Each step starts in the callback of the one before, and the first failure
 * ends the chain by handing its text to the caller. TLS sockets share one lazily made context, and
 * results reach the caller as strings in which empty means success.
 */
#include "engine/NetSocket.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/NetLoop.h"

namespace eng {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The loop's executor by its own type rather than type-erased: every read and write
// goes through it.
using TcpStream = beast::basic_stream<tcp, asio::io_context::executor_type, beast::unlimited_rate_policy>;
using PlainStream = websocket::stream<TcpStream>;
using TlsStream = websocket::stream<beast::ssl_stream<TcpStream>>;

std::string trustedCaFile;
// Null until a TLS socket first needs it, and again after the CA file changes.
std::shared_ptr<asio::ssl::context> tlsContext;

// The system's trust store, and the extra CA file when one is set. Made at the first
// TLS connection; a CA file that cannot be read fails every TLS connection, rather
// than quietly trusting less or more.
std::shared_ptr<asio::ssl::context> clientTls(std::string& error) {
    if (tlsContext) return tlsContext;
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1);
    beast::error_code ec;
    context->set_default_verify_paths(ec);
    if (ec) {
        error = "TLS trust store: " + ec.message();
        return nullptr;
    }
    if (!trustedCaFile.empty()) context->load_verify_file(trustedCaFile, ec);
    // Without a CA file the code is still clear from the check above, so this catches a failed
    // load and nothing else.
    if (ec) {
        error = "TLS CA file " + trustedCaFile + ": " + ec.message();
        return nullptr;
    }
    context->set_verify_mode(asio::ssl::verify_peer);
    // Stored once every step has succeeded: after a failure it stays null and the next TLS
    // connection tries again from the start.
    return tlsContext = context;
}

// A clear code still has a message of its own, such as "Success", which callers would take for an
// error; hence the empty string.
std::string failure(beast::error_code ec) { return ec ? ec.message() : std::string(); }

template <class Stream>
struct WebSocket : NetConnection::Socket {
    explicit WebSocket(std::shared_ptr<asio::ssl::context> tls)
        : tls_(std::move(tls)), resolver_(NetLoop::io()), ws_(make(NetLoop::io())) {}

    void open(const std::string& host, const std::string& port, Done done) override {
        // The host and the handler are copied into each callback, as the caller's references may
        // be gone when the loop runs it.
        resolver_.async_resolve(host, port, [this, host, done](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec) return done(ec.message());
            // Tries the resolved addresses in turn until one connects, so ec2 is set when none
            // did.
            beast::get_lowest_layer(ws_).async_connect(results, [this, host, done](beast::error_code ec2, const tcp::endpoint&) {
                if (ec2) return done(ec2.message());
                // Presses are tiny and must not wait for earlier ones to be acknowledged.
                beast::error_code ignored;
                // A failure here is ignored because the connection still works, just with more
                // delay.
                beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
                handshake(host, done);
            });
        });
    }

    void read(Received done) override {
        ws_.async_read(buffer_, [this, done](beast::error_code ec, std::size_t) {
            if (ec) return done(ec.message(), {});
            // Taken out first: the handler may start the next read.
            std::string bytes = beast::buffers_to_string(buffer_.data());
            // Emptied completely, because a read appends to the buffer and leftovers would become
            // the start of the next message. The handler's view is of the local copy, valid until
            // the handler returns, so whoever needs the bytes longer must copy them.
            buffer_.consume(buffer_.size());
            done("", bytes);
        });
    }

    void write(std::string_view bytes, Done done) override {
        ws_.binary(true);
        // Beast allows one write under way at a time; NetConnection keeps to this by starting the
        // next from the last one's handler.
        ws_.async_write(asio::buffer(bytes.data(), bytes.size()),
                        [done](beast::error_code ec, std::size_t) { done(failure(ec)); });
    }

    void close(Done done) override {
        ws_.async_close(websocket::close_code::normal, [done](beast::error_code ec) { done(failure(ec)); });
    }

    void drop() override {
        // Covers a drop during the host lookup, when there is no connection to close yet. Closing
        // the TCP layer ends the later stages, whose handlers then run with an error from the
        // loop.
        resolver_.cancel();
        beast::get_lowest_layer(ws_).close();
    }

private:
    void handshake(const std::string& host, Done done) {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            auto& ssl = ws_.next_layer();
            // Names go in the server name indication; addresses are only checked.
            beast::error_code notAddress;
            asio::ip::make_address(host, notAddress);
            // The name is set just for a host that is not an address; if OpenSSL refuses it, the
            // chain stops before any TLS bytes are sent.
            if (notAddress && !SSL_set_tlsext_host_name(ssl.native_handle(), host.c_str()))
                return done(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category())
                                .message());
            // Must come before the handshake, during which the certificate's name is compared with
            // the host.
            ssl.set_verify_callback(asio::ssl::host_name_verification(host));
            ssl.async_handshake(asio::ssl::stream_base::client, [this, host, done](beast::error_code ec) {
                if (ec) return done(ec.message());
                ws_.async_handshake(host, "/", [done](beast::error_code ec2) { done(failure(ec2)); });
            });
        } else {
            ws_.async_handshake(host, "/", [done](beast::error_code ec) { done(failure(ec)); });
        }
    }

    Stream make(asio::io_context& io) {
        if constexpr (std::is_same_v<Stream, TlsStream>)
            return Stream(io.get_executor(), *tls_);
        else
            return Stream(io.get_executor());
    }

    // Kept while the stream lives: its TLS state was made from it.
    std::shared_ptr<asio::ssl::context> tls_;
    tcp::resolver resolver_;
    // Declared after tls_, which make() dereferences while this member is being initialised.
    Stream ws_;
    beast::flat_buffer buffer_;
};

}  // namespace

void NetConnection::Socket::setTrustedCaFile(const std::string& path) {
    // The same path again keeps the context and spares reloading the trust store.
    if (path == trustedCaFile) return;
    trustedCaFile = path;
    // Affects sockets made from now on; those already made hold their own share of the old
    // context.
    tlsContext.reset();
}

std::unique_ptr<NetConnection::Socket> NetConnection::Socket::make(bool tls, std::string& error) {
    if (!tls) return std::make_unique<WebSocket<PlainStream>>(nullptr);
    // On failure clientTls has filled in the reason, and the null socket tells the caller to look
    // at it.
    auto context = clientTls(error);
    if (!context) return nullptr;
    return std::make_unique<WebSocket<TlsStream>>(std::move(context));
}

}  // namespace eng
