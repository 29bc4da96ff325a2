#include "engine/NetConnection.h"

#include <utility>

#include "engine/NetLoop.h"
#include "engine/NetSocket.h"

namespace eng {

NetConnection::NetConnection(std::unique_ptr<Socket> socket, std::string roomId)
    : socket_(std::move(socket)), silence_(std::make_unique<NetTimer>()), roomId_(std::move(roomId)) {}

// Defined here because deleting the socket needs its full type, which the header only declares.
NetConnection::~NetConnection() = default;

bool NetConnection::connected() const { return open_; }

void NetConnection::start() { readNext(); }

void NetConnection::readNext() {
    auto self = shared_from_this();
    socket_->read([self](const std::string& error, std::string_view bytes) {
        if (!error.empty()) return self->closed();
        auto message = NetMessage::decode(bytes);
        // A malformed message is skipped; the next one may be fine.
        if (self->silenceMs_ > 0) self->watchSilence();
        if (message) self->dispatch(*message);
        if (self->open_) self->readNext();
    });
}

void NetConnection::send(const std::string& type, std::vector<NetValue> values) {
    if (!open_) return;
    outbox_.push_back(NetMessage(type, std::move(values)).encode());
    // A WebSocket stream takes one write at a time; while one is under way, its completion picks
    // up what was queued.
    if (!writing_) writeNext();
}

void NetConnection::writeNext() {
    if (outbox_.empty() || !open_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    auto self = shared_from_this();
    socket_->write(outbox_.front(), [self](const std::string& error) {
        // The message written is kept until here, even past a close: the socket reads it.
        self->outbox_.pop_front();
        self->writing_ = false;
        if (!error.empty()) return self->closed();
        self->writeNext();
    });
}

void NetConnection::dispatch(const NetMessage& m) {
    // Copies: a handler may add or remove handlers while the list is being run.
    for (const std::string& key : {m.type(), std::string("*")}) {
        auto it = handlers_.find(key);
        if (it == handlers_.end()) continue;
        // A handler removed during the run is therefore still called for this message, and one
        // added waits for the next.
        auto list = it->second;
        for (auto& [id, handler] : list) handler(m);
    }
}

NetConnection::HandlerId NetConnection::addMessageHandler(const std::string& type, MessageHandler handler) {
    handlers_[type].emplace_back(nextId_, std::move(handler));
    // Message and disconnect handlers draw on the same counter, so no id is given twice within a
    // connection.
    return nextId_++;
}

void NetConnection::removeMessageHandler(const std::string& type, HandlerId id) {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    std::erase_if(it->second, [id](const auto& h) { return h.first == id; });
}

NetConnection::HandlerId NetConnection::addDisconnectHandler(DisconnectHandler handler) {
    disconnectHandlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void NetConnection::removeDisconnectHandler(HandlerId id) {
    std::erase_if(disconnectHandlers_, [id](const auto& h) { return h.first == id; });
}

void NetConnection::expectTraffic(int ms) {
    silenceMs_ = ms;
    if (ms > 0) watchSilence();
    else silence_->cancel();
}

void NetConnection::watchSilence() {
    if (!open_) return;
    std::weak_ptr<NetConnection> weak = shared_from_this();
    silence_->start(silenceMs_, [weak] {
        auto self = weak.lock();
        if (!self || !self->open_) return;
        self->socket_->drop();
        self->closed();
    });
}

void NetConnection::disconnect() {
    if (!open_) return;
    // At once, with no close handshake to wait for: the peer learns of it even when
    // the loop is not polled again (a program going to the background).
    socket_->drop();
    closed();
}

void NetConnection::closed() {
    if (!open_) return;
    open_ = false;
    // All but a message being written, which its write's end lets go.
    outbox_.erase(writing_ && !outbox_.empty() ? outbox_.begin() + 1 : outbox_.begin(), outbox_.end());
    silence_->cancel();
    auto list = disconnectHandlers_;
    for (auto& [id, handler] : list) handler();
}

}  // namespace eng
