/*
 * Copies a name character by character, leaving out broken byte sequences and controls.
 */
#include "server/PlayerName.h"

namespace server {

std::string PlayerName::clean(const std::string& raw) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < raw.size() && chars < MAX_CHARS;) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4; a stray
        // continuation byte gives 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= raw.size();
        for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            // One byte only, so that in E2 41 the letter A is still read.
            ++i;
            continue;
        }
        // C0 and DEL, and the C1 controls (U+0080..U+009F, encoded C2 80..C2 9F).
        const bool control = (len == 1 && (c < 0x20 || c == 0x7F)) ||
                             (len == 2 && c == 0xC2 && static_cast<unsigned char>(raw[i + 1]) < 0xA0);
        if (!control) {
            out.append(raw, i, len);
            // Dropped characters do not count towards the limit.
            ++chars;
        }
        i += len;
    }
    return out;
}

}  // namespace server
