#pragma once

#include <string>

namespace eng {

class Renderer;

// Renders the frames of a library symbol into a grid of cells, each captioned with its
// frame number and label, all at one scale that fits the symbol's bounds over every
// frame shown, and writes the grid as one PNG. `step` > 0 shows every step-th frame;
// 0 shows every frame up to 60 and otherwise samples about 60. Labelled frames are
// always shown. A shape, text or sprite has one frame.
bool writeContactSheet(Renderer& r, const std::string& symbol, const std::string& pngPath, std::string& error,
                       int step = 0);

}  // namespace eng
