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
    using server::Peer::send;
    // Decoded again, so that what a room packs is checked too.
    void send(const Packed& bytes) override {
        auto m = eng::NetMessage::decode(*bytes);
        got.push_back(m ? *m : eng::NetMessage("undecodable"));
    }
    void close() override { closed = true; }
    std::vector<eng::NetMessage> ofType(const std::string& type) const {
        std::vector<eng::NetMessage> out;
        for (const auto& m : got)
            if (m.type() == type) out.push_back(m);
        return out;
    }
};

}  // namespace servertest
