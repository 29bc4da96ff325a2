#include "server/PlayerName.h"


namespace server {

namespace {

// The format characters (general category Cf) as ranges of code points.
constexpr char32_t FORMAT[][2] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Controls (Cc), format characters (Cf), the line and paragraph separators (Zl, Zp)
// and surrogates (Cs): nothing another player's screen should be made to draw.
bool hidden(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == 0x2028 || c == 0x2029) return true;
    if (c >= 0xD800 && c <= 0xDFFF) return true;
    for (const auto& range : FORMAT)
        if (c >= range[0] && c <= range[1]) return true;
    return false;
}

// The code point of the well-formed UTF-8 sequence at `i`, and its length; 0 for a
// sequence that is overlong, truncated, a surrogate or past U+10FFFF.
std::size_t decode(const std::string& s, std::size_t i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, min = 0x80, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, min = 0x800, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, c = lead & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string PlayerName::clean(const std::string& raw) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < raw.size() && chars < MAX_CHARS;) {
        char32_t c;
        const std::size_t len = decode(raw, i, c);
        if (len == 0) {
            // Only the lead byte goes: what follows may start a good sequence.
            ++i;
            continue;
        }
        if (!hidden(c)) {
            out.append(raw, i, len);
            ++chars;
        }
        i += len;
    }
    return out;
}

}  // namespace server
