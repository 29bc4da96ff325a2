// The network's message decoder, shared by the service and the online client. What
// it accepts encodes back to the same bytes' message.

#include "FuzzSupport.h"

#include "engine/NetMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto m = eng::NetMessage::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!m) return 0;
    if (m->size() > eng::NetMessage::MAX_VALUES) std::abort();
    auto again = eng::NetMessage::decode(m->encode());
    if (!again || again->type() != m->type() || again->values() != m->values()) std::abort();
    return 0;
}
