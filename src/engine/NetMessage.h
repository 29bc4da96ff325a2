#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// One value of a network message: text, a 32-bit integer or a boolean.
using NetValue = std::variant<std::string, std::int32_t, bool>;

// A typed message with its ordered values. On the wire it is one MessagePack array:
// the type as text, then the values, each keeping its own type.
class NetMessage {
public:
    // The most values a message may carry, and the longest text; a peer sending more
    // is sending garbage.
    static constexpr std::size_t MAX_VALUES = 16;
    static constexpr std::size_t MAX_TEXT = 256;

    NetMessage() = default;
    NetMessage(std::string type, std::vector<NetValue> values = {});

    const std::string& type() const { return type_; }
    const std::vector<NetValue>& values() const { return values_; }
    std::size_t size() const { return values_.size(); }

    // Value n in the form asked for; a missing value or one of another type reads as
    // "", 0 or false.
    std::string getString(std::size_t n) const;
    std::int32_t getInt(std::size_t n) const;
    bool getBoolean(std::size_t n) const;
    // Whether value n exists with the given type.
    template <typename T>
    bool is(std::size_t n) const {
        return n < values_.size() && std::holds_alternative<T>(values_[n]);
    }

    std::string encode() const;
    // Nothing for anything but an array of a text and at most MAX_VALUES texts,
    // 32-bit integers or booleans, with no bytes left over.
    static std::optional<NetMessage> decode(std::string_view bytes);

private:
    std::string type_;
    std::vector<NetValue> values_;
};

}  // namespace eng
