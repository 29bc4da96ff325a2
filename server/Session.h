#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <type_traits>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/NetMessage.h"
#include "server/Lobby.h"
#include "server/Outbox.h"
#include "server/Peer.h"
#include "server/Server.h"
#include "server/WebAnswer.h"

namespace server {

// A room thread's executor by its own type rather than type-erased: every read, write
// and timer of every connection goes through it.
using RoomExecutor = boost::asio::io_context::executor_type;
using TcpStream = boost::beast::basic_stream<boost::asio::ip::tcp, RoomExecutor, boost::beast::unlimited_rate_policy>;
using PlainSocket = boost::beast::websocket::stream<TcpStream>;
using TlsSocket = boost::beast::websocket::stream<boost::beast::ssl_stream<TcpStream>>;

// One client connection, plain or TLS, on the room thread it was dealt to: its first
// message asks for a room ("join"), after which its messages go to that room, on the
// room's own thread. Sizes and rates are policed here, before any room sees a message.
// The lobby and the rooms may send and close from their threads: that work is handed
// to the session's own. A session that has asked for a room tells the lobby when it
// ends, and that notice keeps it alive until the lobby (and then its room) has let it go.
template <typename Socket>
class Session : public Peer, public std::enable_shared_from_this<Session<Socket>> {
public:
    template <typename... Args>
    Session(Server& server, int home, boost::asio::ip::address from, Args&&... args)
        : server_(server), home_(home), from_(std::move(from)), ws_(std::forward<Args>(args)...), executor_(ws_.get_executor()),
          deadline_(executor_),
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
        // A connection that has not been answered in time is dropped.
        deadline_.expires_after(std::chrono::seconds(s.handshakeSeconds));
        deadline_.async_wait([self](boost::beast::error_code ec) {
            if (ec || self->answered_ || self->ended_) return;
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

    // From any thread.
    void send(const Packed& bytes) override {
        here([bytes](Session& s) { s.queue(bytes); });
    }
    void close() override {
        here([](Session& s) { s.closeHere(); });
    }

private:
    struct Request {
        boost::beast::flat_buffer buffer;
        boost::beast::http::request_parser<boost::beast::http::empty_body> parser;
    };

    // Runs f on the session's thread: at once when called there, and from another room
    // thread with that thread's other work for this one (Server::handOver).
    template <typename F>
    void here(F f) {
        const int on = server_.currentThread();
        if (on == home_) return f(*this);
        auto work = [self = this->shared_from_this(), f = std::move(f)]() mutable { f(*self); };
        if (on >= 0) return server_.handOver(home_, std::move(work));
        boost::asio::post(executor_, std::move(work));
    }

    // The request is read here rather than by the WebSocket, so that one that is not an
    // upgrade can be answered from the web folder when there is one.
    void accept() {
        auto self = this->shared_from_this();
        auto request = std::make_shared<Request>();
        boost::beast::get_lowest_layer(ws_).expires_after(handshakeTime());
        boost::beast::http::async_read(ws_.next_layer(), request->buffer, request->parser,
                                       [self, request](boost::beast::error_code ec, std::size_t) {
                                           self->requested(ec, request);
                                       });
    }

    void requested(boost::beast::error_code ec, const std::shared_ptr<Request>& request) {
        // From here on the WebSocket's own time-outs hold.
        boost::beast::get_lowest_layer(ws_).expires_never();
        const auto& header = request->parser.get();
        const bool file = server_.web() && request->parser.is_header_done() &&
                          !boost::beast::websocket::is_upgrade(header);
        // A request with a body is answered too (a refusal: only GET and HEAD are served).
        if (file && (!ec || ec == boost::beast::http::error::unexpected_body)) {
            answered_ = true;
            using Answer = WebAnswer<typename Socket::next_layer_type>;
            return Answer::send(ws_.next_layer(), server_.web()->answer(header), handshakeTime(), server_.counters(),
                                [self = this->shared_from_this()] { self->end(); });
        }
        if (ec) return end();
        ws_.async_accept(header, [self = this->shared_from_this(), request](boost::beast::error_code ec) {
            if (ec) return self->end();
            self->read();
        });
    }

    std::chrono::seconds handshakeTime() const { return std::chrono::seconds(server_.settings().handshakeSeconds); }

    void read() {
        auto self = this->shared_from_this();
        ws_.async_read(buffer_, [self](boost::beast::error_code ec, std::size_t bytes) {
            if (ec) return self->end();
            const auto data = self->buffer_.data();
            const std::string_view view(static_cast<const char*>(data.data()), data.size());
            self->received(view, bytes);
            // The view handed to received() points into this buffer, so it is emptied only after
            // the message has been dealt with.
            self->buffer_.consume(self->buffer_.size());
            if (!self->ended_) self->read();
        });
    }

    // A token bucket: time refills it up to the burst and a message costs one token. With the
    // defaults, half a second of silence adds 0.5 * 60 = 30 tokens, capped at 120. Fractions
    // survive a refusal: 0.2 tokens and 10 ms more make 0.8, still too few, and the 0.8 is kept.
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
        if (!asked_) return join(*message);
        if (thread_ < 0) {
            // Matchmaking takes no messages, and a room takes none before it has answered.
            ++counters.unknown;
            return;
        }
        // The room may run on this same thread: then it takes the message at once.
        if (thread_ == home_) {
            if (!server_.roomThread(thread_).rooms.message(room_, seat_, *message)) ++counters.unknown;
            return;
        }
        server_.handOver(thread_, [&server = server_, thread = thread_, room = room_, seat = seat_,
                                   m = std::move(*message)] {
            if (!server.roomThread(thread).rooms.message(room, seat, m)) ++server.counters().unknown;
        });
    }

    void join(const eng::NetMessage& m) {
        const auto& s = server_.settings();
        if (m.type() != "join" || !m.is<std::string>(0) || !m.is<std::string>(1) || !m.is<std::string>(2) ||
            !m.is<std::string>(3)) {
            ++server_.counters().unknown;
            return;
        }
        if (!s.gameId.empty() && m.getString(0) != s.gameId) return refuse("unknown game");
        asked_ = true;
        room_ = m.getString(3);
        // The lobby answers on its own thread.
        boost::asio::post(server_.io(), [self = this->shared_from_this(), secret = m.getString(2)] {
            self->ask(secret);
        });
    }

    // On the lobby's thread.
    void ask(const std::string& secret) {
        Lobby& lobby = server_.lobby();
        if (room_ == Lobby::MATCHMAKING) {
            const auto result = lobby.wait(this, secret);
            if (result != Lobby::Admission::Admitted) refuseFrom(result);
            else here([](Session& s) { s.answered_ = true; });
            return;
        }
        Lobby::Place place;
        std::string movedTo;
        const auto result = lobby.admit(room_, secret, place, movedTo, home_);
        if (result == Lobby::Admission::Moved) {
            return here([movedTo](Session& s) {
                s.answered_ = true;
                s.queue(eng::NetMessage("moved", {movedTo}).encode());
                s.closeHere();
            });
        }
        if (result != Lobby::Admission::Admitted) return refuseFrom(result);
        // Whether the seat is free is the room's to say, on its thread.
        boost::asio::post(server_.roomThread(place.thread).io, [self = this->shared_from_this(), place] {
            switch (self->server_.roomThread(place.thread).rooms.seat(self->room_, place.seat, self.get())) {
                case RoomSet::Seating::Seated:
                    return self->here([place](Session& s) {
                        s.answered_ = true;
                        s.thread_ = place.thread;
                        s.seat_ = place.seat;
                        s.queue(eng::NetMessage("joined", {s.room_}).encode());
                    });
                case RoomSet::Seating::Taken: return self->refuseFrom(Lobby::Admission::SeatTaken);
                case RoomSet::Seating::Gone: return self->refuseFrom(Lobby::Admission::UnknownRoom);
            }
        });
    }

    // From any thread.
    void refuseFrom(Lobby::Admission result) {
        here([result](Session& s) {
            s.refuse(result == Lobby::Admission::Full        ? "full"
                     : result == Lobby::Admission::SeatTaken ? "seat taken"
                                                             : "not admitted");
        });
    }

    void refuse(const std::string& why) {
        ++server_.counters().refused;
        answered_ = true;
        queue(eng::NetMessage("refused", {why}).encode());
        closeHere();
    }

    void queue(std::string bytes) { queue(std::make_shared<const std::string>(std::move(bytes))); }
    void queue(Packed bytes) {
        if (ended_ || closing_) return;
        if (!outbox_.push(std::move(bytes)) || outbox_.stalled(std::chrono::steady_clock::now())) {
            // It does not read what it is sent: its queue would only grow.
            ++server_.counters().slow;
            return shutdown();
        }
        if (!writing_) writeNext();
    }

    void closeHere() {
        if (ended_ || closing_) return;
        closing_ = true;
        if (!writing_) closeNow();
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
            self->outbox_.pop();
            // A write that had already gone out completes without error after the
            // connection has ended.
            if (ec || self->ended_) {
                self->writing_ = false;
                self->outbox_.clear();
                return self->end();
            }
            self->writeNext();
        });
    }

    void closeNow() {
        auto self = this->shared_from_this();
        ws_.async_close(boost::beast::websocket::close_code::normal, [self](boost::beast::error_code) { self->end(); });
    }

    void shutdown() {
        boost::beast::get_lowest_layer(ws_).close();
        end();
    }

    void end() {
        if (ended_) return;
        ended_ = true;
        deadline_.cancel();
        // A write under way still reads its message, and takes it off when it completes.
        if (!writing_) outbox_.clear();
        if (!asked_) return;
        // Through the lobby, after whatever it was asked: the notice reaches the room
        // after the seat it may have given.
        boost::asio::post(server_.io(), [self = this->shared_from_this()] {
            Lobby& lobby = self->server_.lobby();
            if (self->room_ == Lobby::MATCHMAKING) return lobby.stopWaiting(self.get());
            const int thread = lobby.threadOf(self->room_);
            if (thread < 0) return;
            boost::asio::post(self->server_.roomThread(thread).io,
                              [self, thread] { self->server_.roomThread(thread).rooms.leave(self->room_, self.get()); });
        });
    }

    Server& server_;
    const int home_;  // the room thread the connection was dealt to
    boost::asio::ip::address from_;
    Socket ws_;
    // The session's thread, as other threads reach it.
    const typename Socket::executor_type executor_;
    boost::beast::flat_buffer buffer_;
    boost::asio::basic_waitable_timer<std::chrono::steady_clock, boost::asio::wait_traits<std::chrono::steady_clock>,
                                      RoomExecutor>
        deadline_;
    Outbox outbox_;
    bool writing_ = false, closing_ = false, ended_ = false;
    bool asked_ = false;     // it has asked for a room
    bool answered_ = false;  // and had its answer
    // Set before the lobby is asked and never changed after: read on other threads.
    std::string room_;
    int thread_ = -1, seat_ = -1;  // where the room it sits in runs
    double tokens_;
    std::chrono::steady_clock::time_point lastRefill_;
};

}  // namespace server
