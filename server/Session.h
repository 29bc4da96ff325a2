#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <type_traits>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/NetMessage.h"
#include "server/Lobby.h"
#include "server/Outbox.h"
#include "server/Peer.h"
#include "server/Server.h"

namespace server {

using PlainSocket = boost::beast::websocket::stream<boost::beast::tcp_stream>;
using TlsSocket = boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

// One client connection, plain or TLS: its first message asks for a room ("join"),
// after which its messages go to that room. Sizes and rates are policed here, before
// any room sees a message.
template <typename Socket>
class Session : public Peer, public std::enable_shared_from_this<Session<Socket>> {
public:
    template <typename... Args>
    Session(Server& server, boost::asio::ip::address from, Args&&... args)
        : server_(server), from_(std::move(from)), ws_(std::forward<Args>(args)...), deadline_(server.io()),
          outbox_({server.settings().sendQueueMessages, server.settings().sendQueueBytes,
                   std::chrono::seconds(server.settings().writeSeconds)}),
          tokens_(server.settings().rateBurst), lastRefill_(std::chrono::steady_clock::now()) {}

    ~Session() override { server_.closeConnection(from_); }

    void start() {
        namespace websocket = boost::beast::websocket;
        const auto& s = server_.settings();
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = std::chrono::seconds(s.handshakeSeconds);
        timeouts.idle_timeout = std::chrono::seconds(s.idleSeconds);
        timeouts.keep_alive_pings = true;
        ws_.set_option(timeouts);
        // Far past the limit the peer is not a client: the connection goes.
        ws_.read_message_max(s.maxMessageBytes * 16);
        ws_.binary(true);
        auto self = this->shared_from_this();
        // A connection that has not asked for a room in time is dropped.
        deadline_.expires_after(std::chrono::seconds(s.handshakeSeconds));
        deadline_.async_wait([self](boost::beast::error_code ec) {
            if (ec || self->joined_ || self->ended_) return;
            ++self->server_.counters().timedOut;
            self->shutdown();
        });
        if constexpr (std::is_same_v<Socket, TlsSocket>) {
            boost::beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(s.handshakeSeconds));
            ws_.next_layer().async_handshake(boost::asio::ssl::stream_base::server, [self](boost::beast::error_code ec) {
                if (ec) return self->end();
                boost::beast::get_lowest_layer(self->ws_).expires_never();
                self->accept();
            });
        } else {
            accept();
        }
    }

    void send(const eng::NetMessage& message) override {
        if (ended_ || closing_) return;
        if (!outbox_.push(message.encode()) || outbox_.stalled(std::chrono::steady_clock::now())) {
            // It does not read what it is sent: its queue would only grow.
            ++server_.counters().slow;
            return shutdown();
        }
        if (!writing_) writeNext();
    }

    void close() override {
        if (ended_ || closing_) return;
        closing_ = true;
        leaveRoom();
        if (!writing_) closeNow();
    }

private:
    void accept() {
        auto self = this->shared_from_this();
        ws_.async_accept([self](boost::beast::error_code ec) {
            if (ec) return self->end();
            self->read();
        });
    }

    void read() {
        auto self = this->shared_from_this();
        ws_.async_read(buffer_, [self](boost::beast::error_code ec, std::size_t bytes) {
            if (ec) return self->end();
            const auto data = self->buffer_.data();
            const std::string_view view(static_cast<const char*>(data.data()), data.size());
            self->received(view, bytes);
            self->buffer_.consume(self->buffer_.size());
            if (!self->ended_) self->read();
        });
    }

    bool withinRate() {
        const auto& s = server_.settings();
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - lastRefill_).count();
        lastRefill_ = now;
        tokens_ = std::min(s.rateBurst, tokens_ + seconds * s.rateLimit);
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

    void received(std::string_view bytes, std::size_t size) {
        Counters& counters = server_.counters();
        if (size > server_.settings().maxMessageBytes) {
            ++counters.oversize;
            return;
        }
        if (!withinRate()) {
            ++counters.rateLimited;
            return;
        }
        auto message = eng::NetMessage::decode(bytes);
        if (!message) {
            ++counters.malformed;
            return;
        }
        if (closing_) return;
        if (!joined_) return join(*message);
        if (!inMatchmaking_) {
            if (GameRoom* room = server_.lobby().room(roomId_); room && room->message(seat_, *message)) return;
        }
        ++counters.unknown;
    }

    void join(const eng::NetMessage& m) {
        Counters& counters = server_.counters();
        const auto& s = server_.settings();
        if (m.type() != "join" || !m.is<std::string>(0) || !m.is<std::string>(1) || !m.is<std::string>(2) ||
            !m.is<std::string>(3)) {
            ++counters.unknown;
            return;
        }
        if (!s.gameId.empty() && m.getString(0) != s.gameId) return refuse("unknown game");
        const std::string secret = m.getString(2);
        const std::string room = m.getString(3);
        Lobby& lobby = server_.lobby();
        Lobby::Admission result;
        joined_ = true;
        roomId_ = room;
        if (room == Lobby::MATCHMAKING) {
            if (!Lobby::validSecret(secret)) return refuse("not admitted");
            inMatchmaking_ = true;
            result = lobby.wait(this, secret);
        } else {
            std::string movedTo;
            result = lobby.admit(room, secret, this, seat_, movedTo);
            if (result == Lobby::Admission::Moved) {
                joined_ = false;
                send(eng::NetMessage("moved", {movedTo}));
                return close();
            }
            if (result == Lobby::Admission::Admitted) send(eng::NetMessage("joined", {room}));
        }
        if (result == Lobby::Admission::Admitted) return;
        joined_ = false;
        inMatchmaking_ = false;
        refuse(result == Lobby::Admission::Full        ? "full"
               : result == Lobby::Admission::SeatTaken ? "seat taken"
                                                       : "not admitted");
    }

    void refuse(const std::string& why) {
        ++server_.counters().refused;
        send(eng::NetMessage("refused", {why}));
        close();
    }

    void writeNext() {
        if (outbox_.empty()) {
            writing_ = false;
            outbox_.idle();
            if (closing_) closeNow();
            return;
        }
        writing_ = true;
        outbox_.writing(std::chrono::steady_clock::now());
        auto self = this->shared_from_this();
        ws_.async_write(boost::asio::buffer(outbox_.front()), [self](boost::beast::error_code ec, std::size_t) {
            if (ec) return self->end();
            self->outbox_.pop();
            self->writeNext();
        });
    }

    void closeNow() {
        auto self = this->shared_from_this();
        ws_.async_close(boost::beast::websocket::close_code::normal, [self](boost::beast::error_code) { self->end(); });
    }

    void shutdown() {
        leaveRoom();
        boost::beast::get_lowest_layer(ws_).close();
        end();
    }

    void leaveRoom() {
        if (!joined_) return;
        joined_ = false;
        if (inMatchmaking_) server_.lobby().stopWaiting(this);
        else if (GameRoom* room = server_.lobby().room(roomId_)) room->leave(seat_);
    }

    void end() {
        if (ended_) return;
        leaveRoom();
        ended_ = true;
        deadline_.cancel();
        outbox_.clear();
    }

    Server& server_;
    boost::asio::ip::address from_;
    Socket ws_;
    boost::beast::flat_buffer buffer_;
    boost::asio::steady_timer deadline_;
    Outbox outbox_;
    bool writing_ = false, closing_ = false, ended_ = false;
    bool joined_ = false, inMatchmaking_ = false;
    std::string roomId_;
    int seat_ = -1;
    double tokens_;
    std::chrono::steady_clock::time_point lastRefill_;
};

}  // namespace server
