#pragma once

#include <memory>
#include <string>

#include "engine/NetMessage.h"

namespace server {

// One connected client, as the rooms see it.
class Peer {
public:
    // A message packed once, however many peers it goes to.
    using Packed = std::shared_ptr<const std::string>;
    static Packed pack(const eng::NetMessage& message) { return std::make_shared<const std::string>(message.encode()); }

    virtual ~Peer() = default;
    virtual void send(const Packed& bytes) = 0;
    void send(const eng::NetMessage& message) { send(pack(message)); }
    // Closes once what was sent has gone out.
    virtual void close() = 0;
};

}  // namespace server
