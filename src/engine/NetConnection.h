#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/NetMessage.h"

namespace eng {

class NetConnection;
class NetTimer;
using NetConnectionPtr = std::shared_ptr<NetConnection>;

// One joined room of the online service: a WebSocket carrying typed messages. Handlers
// run on the display thread (the frame loop polls the network) and may add or remove
// handlers, or disconnect, while they run.
class NetConnection : public std::enable_shared_from_this<NetConnection> {
public:
    using MessageHandler = std::function<void(const NetMessage&)>;
    using DisconnectHandler = std::function<void()>;
    using HandlerId = int;

    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // Queues the message; nothing happens once the connection is closed.
    void send(const std::string& type, std::vector<NetValue> values = {});
    // `type` "*" receives every message, after the handlers of its own type.
    HandlerId addMessageHandler(const std::string& type, MessageHandler handler);
    void removeMessageHandler(const std::string& type, HandlerId id);
    HandlerId addDisconnectHandler(DisconnectHandler handler);
    void removeDisconnectHandler(HandlerId id);
    // Closes the connection; the disconnect handlers run.
    void disconnect();
    // From now on, `ms` milliseconds of real time without a message mean the peer is
    // gone: the connection closes as if dropped. 0 stops watching.
    void expectTraffic(int ms);

    bool connected() const;
    const std::string& roomId() const { return roomId_; }

    // Made by NetClient, holding the open socket.
    struct Socket;
    NetConnection(std::unique_ptr<Socket> socket, std::string roomId);
    // Starts reading; called once the room has accepted the join.
    void start();

private:
    void readNext();
    void writeNext();
    void closed();
    void watchSilence();
    void dispatch(const NetMessage& m);

    std::unique_ptr<Socket> socket_;
    // Runs out when the peer has been silent too long (expectTraffic).
    std::unique_ptr<NetTimer> silence_;
    std::string roomId_;
    // A deque: the message being written stays where it is while more are queued.
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool open_ = true;
    int silenceMs_ = 0;
    HandlerId nextId_ = 1;
    std::map<std::string, std::vector<std::pair<HandlerId, MessageHandler>>> handlers_;
    std::vector<std::pair<HandlerId, DisconnectHandler>> disconnectHandlers_;
};

}  // namespace eng
