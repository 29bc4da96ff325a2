#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArtData.h"
#include "Geometry.h"

typedef struct _cairo cairo_t;

namespace eng {

class DisplayObject;
class TextField;
struct Image;

// Coverage of a raster, kept on the CPU for hit and overlap tests: `width` x `height`
// pixels spread evenly over the local rectangle `local`.
struct AlphaMask {
    int width = 0, height = 0;
    Rect local;
    std::vector<std::uint8_t> alpha;

    // Coverage (0..255) under a point in local units; 0 outside the raster.
    std::uint8_t at(Point p) const;
};

// A shape or text drawn at some scale: premultiplied ARGB32 pixels (cairo's layout,
// rows of `width` words) and its coverage.
struct Raster {
    double scale = 1;  // raster pixels per local unit
    AlphaMask mask;
    std::vector<std::uint32_t> pixels;
    // A single opaque colour over an axis-aligned rectangle equal to `mask.local`:
    // one texel stretched over the quad draws it exactly at any scale.
    bool uniform = false;
    // Worked out with the raster by whoever composites it, on the same thread: a convex
    // outline of the drawn pixels and where every pixel is opaque, in 0..1 of its size.
    std::vector<Point> outline;
    Rect opaque;
};

// Emits the paths of a shape onto a cairo context in local units and paints them.
void drawShapeData(cairo_t* cr, const ShapeData& data);
// Makes one path the context's current path, with its fill rule and stroke style.
void tracePath(cairo_t* cr, const PathData& path);
bool hasFill(const PathData& path);
bool hasStroke(const PathData& path);

// Rasterises a shape at `scale` raster pixels per local unit (one pixel of margin
// for the anti-aliased edge).
Raster rasterShape(const ShapeData& data, double scale);
// Only the part of that raster within `clip` (local units): the same pixels, on the same
// grid, cut to the whole pixels that hold the clip.
Raster rasterShape(const ShapeData& data, double scale, const Rect& clip);
// The same raster made a band of rows at a time, each of about `bandPixels` pixels: each
// call adds a band to the raster and says whether it is whole.
std::function<bool(Raster&)> rasterShapeInBands(std::shared_ptr<const ShapeData> data, double scale, const Rect& clip,
                                                std::size_t bandPixels);
// The bytes of the pixels that rasterShape makes, known before it is made.
std::size_t rasterShapeBytes(const ShapeData& data, double scale, const Rect& clip);

// Rasterises text in a box of `style.width` x `style.height` local units, which its ink
// never leaves: a single line too large for the box is drawn smaller, a multi-line
// text wraps and is drawn smaller while it overflows. The outline width is the
// stroke's line width, as for shape strokes: the fill covers its inner half.
// `cursor` draws the caret of a focused editable field after the text.
Raster rasterText(const TextStyle& style, const std::string& text, double scale, bool cursor);
// Where the ink of a text drawn by rasterText lies, outline included, in local units
// of the field's box (empty for no ink).
Rect textInk(const TextStyle& style, const std::string& text, double scale);
// A text field as it shows now (with the caret when it has the stage's focus).
Raster rasterTextField(const TextField& field, double scale);
// The same made later, on any thread: the job holds a copy of what the field shows now.
std::function<Raster()> textFieldRasterJob(const TextField& field, double scale);

// The raster scale picked for content drawn at `drawnScale`: a little headroom so that
// growing tweens do not re-rasterise every frame, and no less than one pixel per unit.
double rasterScaleFor(double drawnScale, const Rect& bounds);

// Whether the drawn pixels of two objects (with their children) overlap on the stage.
// Uses the coverage of each shape and text raster, sampled at stage pixel centres;
// a pixel counts as drawn from half coverage up.
bool pixelOverlap(DisplayObject& a, DisplayObject& b);

// Composites a raster placed with its top-left pixel at (x, y) over an image.
void blendRaster(Image& img, const Raster& r, int x, int y);

}  // namespace eng
