#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng::utf8 {

// Bytes of the character that starts with this byte.
inline size_t sequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

inline size_t length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The text split into its characters.
inline std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t len = sequenceLength(static_cast<unsigned char>(s[i]));
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// A control character (C0, DEL or C1), given as one character of characters().
inline bool isControl(const std::string& ch) {
    if (ch.empty()) return false;
    auto lead = static_cast<unsigned char>(ch[0]);
    if (lead < 0x20 || lead == 0x7F) return true;
    return ch.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
}

// The text without its control characters.
inline std::string withoutControls(const std::string& s) {
    std::string out;
    for (auto& ch : characters(s))
        if (!isControl(ch)) out += ch;
    return out;
}

}  // namespace eng::utf8
