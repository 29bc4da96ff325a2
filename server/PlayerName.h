#pragma once

#include <cstddef>
#include <string>

namespace server {

// Names as players choose them, made safe to show on another device.
struct PlayerName {
    static constexpr std::size_t MAX_CHARS = 20;
    // Drops control characters and invalid UTF-8, and keeps at most MAX_CHARS
    // characters.
    static std::string clean(const std::string& raw);
};

}  // namespace server
