#pragma once

#include <cstddef>
#include <string>

namespace server {

// The service's settings: a JSON file of these keys (all optional), then the command
// line's --port, --bind and --web.
struct ServerSettings {
    std::string bind = "127.0.0.1";
    unsigned short port = 8184;
    std::string gameId;                  // empty: any game id is taken
    std::size_t maxConnections = 5000;
    std::size_t maxRooms = 2500;
    std::size_t maxMessageBytes = 512;
    double rateLimit = 60;               // messages per second per connection, sustained
    double rateBurst = 120;              // and in a burst
    int handshakeSeconds = 10;           // to open the WebSocket and ask for a room
    int idleSeconds = 60;                // silence (no data, no pong) before a connection is dropped
    int joinSeconds = 30;                // a pair must start its match by then
    int matchIdleSeconds = 60;           // a match in which nobody presses for this long ends
    int maxMatchSeconds = 600;           // and none runs longer
    std::size_t maxConnectionsPerAddress = 8;
    int threads = 0;                     // room threads; 0: one per core
    std::size_t sendQueueMessages = 256; // unsent messages a connection may have
    std::size_t sendQueueBytes = 65536;  // and their bytes
    int writeSeconds = 10;               // one message's write; a peer slower than these is dropped
    int firstIntroMs = 4400;             // the devices' time from pairing to the first fight
    int introMs = 2400;                  // a later round's count-in
    int finishMs = 4000;                 // knock-out to the next round's count-in
    std::string certificate, privateKey; // PEM files; both set: TLS
    std::string redis;                   // "host:port": share the queue and the rooms with other nodes
    std::string publicAddress;           // how clients reach this node ("host:port"); default bind:port
    std::string web;                     // a folder served over HTTP on the same port (the browser build); empty: none

    // False with a message for a file that cannot be read or holds a bad value.
    bool loadFile(const std::string& path, std::string& error);
};

}  // namespace server
