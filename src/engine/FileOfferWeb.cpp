/*
 * Passes the three strings to the page's wrendleOffer, each converted from a pointer into the
 * module's memory.
 */
#include "FileOffer.h"

#include <emscripten.h>

namespace eng {

void FileOffer::offer(const std::string& path, const std::string& title, const std::string& text) {
    EM_ASM({ Module.wrendleOffer(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)); }, path.c_str(),
           title.c_str(), text.c_str());
}

}  // namespace eng
