/*
 * Draws display objects side by side in a grid of equal cells, each over a checkerboard with a
 * caption below, and writes the sheet as a PNG. For a library symbol, the frames to show are
 * chosen first, then a separate object is built and stopped on each one. The cells then go to the
 * general sheet writer, which fits them all with one scale and one origin, so that art keeps its
 * relative size and place from cell to cell. A failure returns false with the reason in `error`.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ArtLibrary.h"
#include "Image.h"
#include "MovieClip.h"
#include "Raster.h"
#include "Renderer.h"

namespace eng {

namespace {

constexpr int kPad = 6;          // around the art within a cell
constexpr int kCaption = 26;     // caption strip under the art
constexpr int kGap = 4;          // between cells
constexpr int kSampledCells = 60;

// The rectangle is clipped to the image, so one partly or wholly outside is fine.
void fill(Image& img, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int j = std::max(0, y); j < std::min(img.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(img.width, x + w); ++i) {
            std::uint8_t* d = &img.rgba[(static_cast<size_t>(j) * static_cast<size_t>(img.width) + static_cast<size_t>(i)) * 4];
            d[0] = r;
            d[1] = g;
            d[2] = b;
            d[3] = 255;
        }
}

// A checkerboard behind the art, so that what is transparent shows.
void checker(Image& img, int x, int y, int w, int h) {
    for (int j = 0; j < h; j += 10)
        for (int i = 0; i < w; i += 10) {
            std::uint8_t v = ((i / 10 + j / 10) % 2) ? 200 : 228;
            fill(img, x + i, y + j, std::min(10, w - i), std::min(10, h - j), v, v, v);
        }
}

// Straight-alpha source over an opaque sheet.
void over(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j) {
        int dy = y + j;
        if (dy < 0 || dy >= dst.height) continue;
        for (int i = 0; i < src.width; ++i) {
            int dx = x + i;
            if (dx < 0 || dx >= dst.width) continue;
            const std::uint8_t* s = &src.rgba[(static_cast<size_t>(j) * static_cast<size_t>(src.width) + static_cast<size_t>(i)) * 4];
            std::uint8_t* d = &dst.rgba[(static_cast<size_t>(dy) * static_cast<size_t>(dst.width) + static_cast<size_t>(dx)) * 4];
            unsigned a = s[3];
            // Adding 127 rounds the division to the nearest value: 200 at alpha 128 over 48 gives
            // 31823 / 255 = 124. The sheet's own alpha is left at 255.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * a + d[k] * (255 - a) + 127) / 255);
        }
    }
}

// With no step given, long clips are thinned to at most 60 evenly spaced frames: 150 frames give
// step 3, so 1, 4, ... 148. Labelled frames are added on top, so the count can pass 60; the set
// drops duplicates and keeps the order.
std::vector<int> framesToShow(const MovieClip* clip, int step) {
    int total = clip ? clip->totalFrames() : 1;
    if (step <= 0) step = total <= kSampledCells ? 1 : (total + kSampledCells - 1) / kSampledCells;
    std::set<int> frames;
    for (int f = 1; f <= total; f += step) frames.insert(f);
    if (clip)
        for (auto& [f, label] : clip->labels())
            if (f >= 1 && f <= total) frames.insert(f);
    return {frames.begin(), frames.end()};
}

// Reads the labels from the clip's current state, so the clip must already stand on `frame`. A
// label found only through currentLabel() goes in brackets.
std::string caption(const MovieClip* clip, int frame) {
    std::string text = std::to_string(frame);
    if (!clip) return text;
    std::string exact = clip->currentFrameLabel();
    std::string current = clip->currentLabel();
    if (!exact.empty()) text += "  " + exact;
    else if (!current.empty()) text += "  (" + current + ")";
    return text;
}

}  // namespace

bool writeSheet(Renderer& r, const std::vector<SheetCell>& cells, const std::string& pngPath, std::string& error,
                int artSide) {
    Rect bounds;
    // Bounds are taken as each object stands now, so clips must be on their frame before this
    // call.
    for (const SheetCell& c : cells) bounds = bounds.united(c.object->localBounds());
    if (cells.empty() || bounds.empty()) {
        error = "nothing to draw";
        return false;
    }
    // The tighter side decides: with artSide 200, bounds of 400 x 100 give scale 0.5 and, with
    // padding, art of 212 x 62.
    double scale = std::min(artSide / bounds.w, artSide / bounds.h);
    int artW = static_cast<int>(std::ceil(bounds.w * scale)) + 2 * kPad;
    int artH = static_cast<int>(std::ceil(bounds.h * scale)) + 2 * kPad;
    int cellW = std::max(artW, 120), cellH = artH + kCaption;
    int n = static_cast<int>(cells.size());
    // Aims at a roughly square sheet: 10 cells of 212 x 88 give the root of 4.15, rounded up to 3
    // columns, and so 4 rows.
    int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * static_cast<double>(cellH) / cellW))));
    cols = std::min(cols, n);
    int rows = (n + cols - 1) / cols;

    Image sheet;
    sheet.width = cols * cellW + (cols + 1) * kGap;
    sheet.height = rows * cellH + (rows + 1) * kGap;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, 0);
    fill(sheet, 0, 0, sheet.width, sheet.height, 48, 48, 56);

    TextStyle style;
    style.size = 15;
    style.bold = true;
    style.color = {1, 1, 1, 1};
    style.width = cellW;
    style.height = kCaption;
    // Moves the top left corner of the shared bounds to the padding's inner corner.
    Matrix m{scale, 0, 0, scale, kPad - bounds.x * scale, kPad - bounds.y * scale};
    // Centres art narrower than the 120 pixel minimum cell.
    m.tx += (cellW - artW) / 2;
    for (int i = 0; i < n; ++i) {
        const SheetCell& cell = cells[static_cast<size_t>(i)];
        int x = kGap + (i % cols) * (cellW + kGap);
        int y = kGap + (i / cols) * (cellH + kGap);
        checker(sheet, x, y, cellW, artH);
        Image art = r.drawToImage(*cell.object, m, cellW, artH);
        if (art.width != cellW) {
            error = "could not draw " + cell.caption;
            return false;
        }
        over(sheet, art, x, y);
        Raster text = rasterText(style, cell.caption, 1.0, false);
        blendRaster(sheet, text, x + static_cast<int>(std::lround(text.mask.local.x)),
                    y + artH + static_cast<int>(std::lround(text.mask.local.y)));
    }
    if (!sheet.writePng(pngPath)) {
        error = "could not write " + pngPath;
        return false;
    }
    return true;
}

bool writeContactSheet(Renderer& r, const std::string& symbol, const std::string& pngPath, std::string& error,
                       int step) {
    DisplayObjectPtr probe = ArtLibrary::instance().create(symbol);
    if (!probe) {
        error = "no symbol named " + symbol;
        return false;
    }
    std::vector<SheetCell> cells;
    for (int f : framesToShow(dynamic_cast<MovieClip*>(probe.get()), step)) {
        // A new object for each frame, since drawing happens only after the loop: one shared clip
        // would show its last frame in every cell.
        DisplayObjectPtr obj = ArtLibrary::instance().create(symbol);
        auto* clip = dynamic_cast<MovieClip*>(obj.get());
        if (clip) clip->gotoAndStop(f);
        cells.push_back({obj, caption(clip, f)});
    }
    return writeSheet(r, cells, pngPath, error);
}

}  // namespace eng
