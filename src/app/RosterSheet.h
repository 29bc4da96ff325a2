#pragma once

#include <string>

namespace eng {
class Renderer;
}

namespace app {

// Draws every character of the roster, hidden ones too, on a thumb in its costume and
// hand colour, captioned with its id and name, into one PNG.
bool writeRosterSheet(eng::Renderer& r, const std::string& pngPath, std::string& error);

}  // namespace app
