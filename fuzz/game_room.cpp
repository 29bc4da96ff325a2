// A game room of the service fed arbitrary message sequences from both seats, each
// message decoded from the input as it would come off the wire. The input: records of
// a seat byte, a length byte and that many bytes of message; the room ticks between.

#include "FuzzSupport.h"

#include "server/Counters.h"
#include "server/GameRoom.h"

namespace {
class Sink : public server::Peer {
public:
    void send(const Packed& bytes) override {
        if (!bytes || !eng::NetMessage::decode(*bytes)) std::abort();  // what the room sends is sound
    }
    void close() override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    server::Counters counters;
    server::GameRoom::Limits limits;
    limits.join = 120;  // a room whose seats stay empty goes soon, so inputs stay short
    server::GameRoom room("room", {"secret0", "secret1"}, rules::Match::Timing{}, limits, [] { return 0.5; },
                          counters);
    Sink peers[2];
    room.join(0, &peers[0]);
    room.join(1, &peers[1]);
    size_t at = 0;
    while (at + 2 <= size && !room.finished()) {
        const std::uint8_t seatByte = data[at];
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        auto m = eng::NetMessage::decode(std::string_view(reinterpret_cast<const char*>(data + at + 2), n));
        at += 2 + n;
        const int seat = seatByte & 1;
        if (seatByte & 2) {
            room.leave(seat);
            if (seatByte & 4) room.join(seat, &peers[seat]);
        }
        if (m) room.message(seat, *m);
        for (int t = 0; t < (seatByte >> 3); ++t) room.tick();
    }
    return 0;
}
