#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/NetConnection.h"

namespace eng {

class NetClient;
using NetClientPtr = std::shared_ptr<NetClient>;

// A client of the online service: who the player is, and where the service listens.
// Every client carries a secret of its own on all its room connections, so that a room
// made for a pair admits the same two clients whatever user ids they join with.
class NetClient : public std::enable_shared_from_this<NetClient> {
public:
    using Failure = std::function<void(const std::string& reason)>;
    using StringMap = std::map<std::string, std::string>;

    // A join under way. Cancelled, it calls nothing more and closes what it opened.
    class Pending {
    public:
        virtual ~Pending() = default;
        virtual void cancel() = 0;
    };
    using PendingPtr = std::shared_ptr<Pending>;

    // The longest a join may take, from resolving the address to the service's answer
    // (each node asked, when the room lives on another); then it fails.
    static constexpr int JOIN_TIMEOUT_MS = 8000;
    // Where clients go unless a development server is set: "host:port" or
    // "ws://host:port" for plain WebSocket, "wss://host:port" for TLS. The same form
    // is taken by setDevelopmentServer.
    static void setServiceAddress(const std::string& hostPort);
    // TLS verifies the service's certificate against the system's trust store and,
    // when set, this PEM file of further CAs (for a self-hosted service).
    static void setTrustedCaFile(const std::string& path);

    // Makes a client for the game id and user id; `connectionType` is "public", and
    // `auth` and `authData` are unused by the service. The result arrives on the next
    // poll of the network.
    static void connect(const std::string& gameId, const std::string& connectionType, const std::string& userId,
                        const std::string& auth, const StringMap& authData,
                        std::function<void(NetClientPtr)> success, Failure failure = nullptr);

    void setDevelopmentServer(const std::string& hostPort);
    // Joins the room, making it first when `create` is set. The service may send the
    // client on to the node that hosts the room; that is followed here. Exactly one of
    // the callbacks runs, unless the join is cancelled: `success`, `refused` with the
    // service's reason when it turns the client away (`failure` when `refused` is
    // unset), or `failure` for anything else (the network, a time-out, a bad answer).
    PendingPtr createJoinRoom(const std::string& roomId, const std::string& roomType, bool create,
                              const StringMap& roomData, const StringMap& joinData,
                              std::function<void(NetConnectionPtr)> success, Failure failure = nullptr,
                              Failure refused = nullptr);

    // This program's secret, made once from 128 random bits.
    static const std::string& deviceSecret();

    const std::string& userId() const { return userId_; }
    const std::string& address() const { return address_; }

    // What connect makes; with a secret of its own, one process can stand for two
    // devices.
    NetClient(std::string gameId, std::string userId, std::string secret);

private:
    std::string gameId_, userId_, secret_;
    std::string address_;
};

}  // namespace eng
