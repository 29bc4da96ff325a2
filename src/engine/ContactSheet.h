#pragma once

#include <string>
#include <vector>

#include "DisplayObject.h"

namespace eng {

class Renderer;

// One cell of a sheet: an object drawn as it stands, with a caption under it.
struct SheetCell {
    DisplayObjectPtr object;
    std::string caption;
};

// Draws the cells into one grid, all at one scale that fits the objects' united bounds
// into a square of `artSide` pixels, and writes the grid as one PNG.
bool writeSheet(Renderer& r, const std::vector<SheetCell>& cells, const std::string& pngPath, std::string& error,
                int artSide = 200);

// Renders the frames of a library symbol into a grid of cells, each captioned with its
// frame number and label, all at one scale that fits the symbol's bounds over every
// frame shown, and writes the grid as one PNG. `step` > 0 shows every step-th frame;
// 0 shows every frame up to 60 and otherwise samples about 60. Labelled frames are
// always shown. A shape, text or sprite has one frame.
bool writeContactSheet(Renderer& r, const std::string& symbol, const std::string& pngPath, std::string& error,
                       int step = 0);

}  // namespace eng
