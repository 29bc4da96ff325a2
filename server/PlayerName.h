#pragma once

#include <cstddef>
#include <string>

namespace server {

// Names as players choose them, made safe to show on another device.
struct PlayerName {
    static constexpr std::size_t MAX_CHARS = 20;
    // Decodes strictly (an ill-formed or overlong sequence is dropped), drops every
    // control, format, separator and surrogate character, and keeps at most MAX_CHARS
    // characters, never cutting inside one.
    static std::string clean(const std::string& raw);
};

}  // namespace server
