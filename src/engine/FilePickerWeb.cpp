#include "FilePicker.h"

#include <emscripten.h>

namespace eng {

bool FilePicker::available() { return true; }

// A tap reaches the game a frame after the page's own event, within the moment the
// browser still lets a page open its picker.
void FilePicker::pick(const std::string& accept) {
    EM_ASM({ if (window.wrendle && window.wrendle.pickFile) window.wrendle.pickFile(UTF8ToString($0)); },
           accept.c_str());
}

}  // namespace eng
