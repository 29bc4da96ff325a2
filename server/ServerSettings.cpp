/*
 * Reads the service's JSON settings over the defaults already in the struct, one key at a time, so
 * a file need name only what it changes. Failures to open, parse or convert all come back as false
 * with a message that names the path.
 */
#include "server/ServerSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace server {

namespace {

template <typename T>
void take(const nlohmann::json& j, const char* key, T& out) {
    // An absent key leaves the default in place. A key that is present must convert: `"port": "x"`
    // or a null throws, which loadFile turns into its error.
    if (j.contains(key)) out = j.at(key).get<T>();
}

}  // namespace

bool ServerSettings::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    try {
        // Fields are assigned as they are reached, so after a false return those before the bad
        // key already hold the file's values.
        const auto j = nlohmann::json::parse(in);
        take(j, "bind", bind);
        take(j, "port", port);
        take(j, "gameId", gameId);
        take(j, "maxConnections", maxConnections);
        take(j, "maxRooms", maxRooms);
        take(j, "maxMessageBytes", maxMessageBytes);
        take(j, "rateLimit", rateLimit);
        take(j, "rateBurst", rateBurst);
        take(j, "handshakeSeconds", handshakeSeconds);
        take(j, "idleSeconds", idleSeconds);
        take(j, "joinSeconds", joinSeconds);
        take(j, "matchIdleSeconds", matchIdleSeconds);
        take(j, "maxMatchSeconds", maxMatchSeconds);
        take(j, "maxConnectionsPerAddress", maxConnectionsPerAddress);
        take(j, "threads", threads);
        take(j, "sendQueueMessages", sendQueueMessages);
        take(j, "sendQueueBytes", sendQueueBytes);
        take(j, "writeSeconds", writeSeconds);
        take(j, "firstIntroMs", firstIntroMs);
        take(j, "introMs", introMs);
        take(j, "finishMs", finishMs);
        take(j, "certificate", certificate);
        take(j, "privateKey", privateKey);
        take(j, "redis", redis);
        take(j, "publicAddress", publicAddress);
        take(j, "web", web);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace server
