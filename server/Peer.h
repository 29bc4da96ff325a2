#pragma once

#include "engine/NetMessage.h"

namespace server {

// One connected client, as the rooms see it.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void send(const eng::NetMessage& message) = 0;
    // Closes once what was sent has gone out.
    virtual void close() = 0;
};

}  // namespace server
