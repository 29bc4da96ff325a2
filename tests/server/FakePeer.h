/*
 * Stands in for a connected peer by recording the messages sent to it and whether it was closed,
 * so tests can read back what the server side did without a network.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/NetMessage.h"
#include "server/Peer.h"

namespace servertest {

// A peer that keeps what it was sent.
struct FakePeer : server::Peer {
    std::vector<eng::NetMessage> got;
    bool closed = false;
    void send(const eng::NetMessage& m) override { got.push_back(m); }
    void close() override { closed = true; }
    std::vector<eng::NetMessage> ofType(const std::string& type) const {
        std::vector<eng::NetMessage> out;
        for (const auto& m : got)
            if (m.type() == type) out.push_back(m);
        return out;
    }
};

}  // namespace servertest
