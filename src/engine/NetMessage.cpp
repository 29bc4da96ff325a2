/*
 * Turns typed messages into the MessagePack bytes sent over the socket, and back. Encoding writes
 * one flat array, the type first and the values after it; decoding accepts just that shape and
 * gives back nothing for any other, so a caller gets a whole message or none. The getters check
 * index and held type through is() before reading, so a wrong guess about a peer's message yields
 * a default, not an exception.
 */
#include "engine/NetMessage.h"

#include <limits>
#include <utility>

#include <msgpack.hpp>

namespace eng {

NetMessage::NetMessage(std::string type, std::vector<NetValue> values)
    : type_(std::move(type)), values_(std::move(values)) {}

std::string NetMessage::getString(std::size_t n) const { return is<std::string>(n) ? std::get<std::string>(values_[n]) : ""; }
std::int32_t NetMessage::getInt(std::size_t n) const { return is<std::int32_t>(n) ? std::get<std::int32_t>(values_[n]) : 0; }
bool NetMessage::getBoolean(std::size_t n) const { return is<bool>(n) && std::get<bool>(values_[n]); }

namespace {

// Packs straight into the string sent: msgpack's own buffer starts at 8 KiB, a cost
// on every message of a service that sends hundreds of thousands a second.
struct StringSink {
    // Held by reference, so the string must outlive both the sink and the packer.
    std::string& out;
    void write(const char* bytes, std::size_t size) { out.append(bytes, size); }
};

// Room for what a decode copies out, so a usual message needs one small allocation
// rather than msgpack's 8 KiB default.
constexpr std::size_t ZONE_CHUNK = 512;

}  // namespace

std::string NetMessage::encode() const {
    std::string out;
    out.reserve(32);
    StringSink sink{out};
    msgpack::packer<StringSink> pk(sink);
    // One more than the values, for the type: two values make an array of three.
    pk.pack_array(static_cast<uint32_t>(values_.size() + 1));
    pk.pack(type_);
    for (const NetValue& v : values_) std::visit([&pk](const auto& x) { pk.pack(x); }, v);
    return out;
}

std::optional<NetMessage> NetMessage::decode(std::string_view bytes) {
    // In order: array, map, text, binary, extension and depth. The array may hold 17 items, the
    // type and 16 values; going over a limit throws, which the catch below turns into nothing.
    const msgpack::unpack_limit limit(MAX_VALUES + 1, 0, MAX_TEXT, 0, 0, 2);
    msgpack::zone zone(ZONE_CHUNK);
    msgpack::object o;
    try {
        std::size_t offset = 0;
        o = msgpack::unpack(zone, bytes.data(), bytes.size(), offset, nullptr, nullptr, limit);
        if (offset != bytes.size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (o.type != msgpack::type::ARRAY || o.via.array.size == 0) return std::nullopt;
    const msgpack::object* items = o.via.array.ptr;
    if (items[0].type != msgpack::type::STR) return std::nullopt;
    // Copied out by length, since the parsed text may lie in the zone, which is gone after the
    // return.
    NetMessage m(std::string(items[0].via.str.ptr, items[0].via.str.size));
    for (uint32_t i = 1; i < o.via.array.size; ++i) {
        const msgpack::object& v = items[i];
        switch (v.type) {
        case msgpack::type::STR: m.values_.emplace_back(std::string(v.via.str.ptr, v.via.str.size)); break;
        case msgpack::type::BOOLEAN: m.values_.emplace_back(v.via.boolean); break;
        case msgpack::type::POSITIVE_INTEGER:
            // Refused rather than wrapped: 2147483647 passes, while 2147483648 would turn negative
            // in the cast.
            if (v.via.u64 > static_cast<uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            m.values_.emplace_back(static_cast<std::int32_t>(v.via.u64));
            break;
        case msgpack::type::NEGATIVE_INTEGER:
            if (v.via.i64 < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
            m.values_.emplace_back(static_cast<std::int32_t>(v.via.i64));
            break;
        default: return std::nullopt;
        }
    }
    return m;
}

}  // namespace eng
