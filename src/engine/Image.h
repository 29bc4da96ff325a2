#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// 8-bit RGBA, not premultiplied, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // Returns false (and says why on standard error) when the file cannot be written.
    bool writePng(const std::string& path) const;
};

}  // namespace eng
