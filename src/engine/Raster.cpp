/*
 * Turns vector shapes and laid-out text into premultiplied ARGB32 pixels with cairo, derives an
 * alpha mask from them, and uses such masks to tell whether two display objects overlap. A cairo
 * drawing picks a whole-pixel rectangle, opens a context straight on the raster's own pixel buffer
 * with beginRaster, and closes it with endRaster, which fills the mask. A shape that is one solid
 * rectangle skips cairo and becomes a single texel. The overlap test keeps its masks in one static
 * cache that has no lock, so calls to it must not run at the same time.
 */
#include "Raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "Container.h"
#include "FontLibrary.h"
#include "Image.h"
#include "Shape.h"
#include "Stage.h"
#include "TextField.h"
#include "TextLayout.h"

namespace eng {

namespace {

// Larger rasters than this are clamped to this many pixels on their long side.
// Larger art (backgrounds, mostly) is drawn from a coarser raster: memory stays small.
constexpr double kMaxRasterSide = 2048;

// Callers check hasFill or hasStroke first: a paint of kind None would fall through to the radial
// case here. Colours are passed unpremultiplied, as cairo multiplies by alpha itself.
void setPaint(cairo_t* cr, const Paint& p) {
    if (p.kind == Paint::Kind::Solid) {
        cairo_set_source_rgba(cr, p.color.r, p.color.g, p.color.b, p.color.a);
        return;
    }
    // Gradient coordinates are in the path's local units, because cairo ties a pattern to the
    // transform in force when it becomes the source. The radial one starts from a circle of radius
    // 0, so offset 0 is the centre and offset 1 lies at distance r.
    cairo_pattern_t* pat = p.kind == Paint::Kind::Linear
                               ? cairo_pattern_create_linear(p.x1, p.y1, p.x2, p.y2)
                               : cairo_pattern_create_radial(p.x1, p.y1, 0, p.x1, p.y1, p.r);
    for (auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern, so this drops just the one made above.
    cairo_pattern_destroy(pat);
}

}  // namespace

// Replaces whatever path the context had and leaves the new one current, unpainted, for the caller
// to fill or stroke. The fill rule and line style stay set on the context afterwards.
void tracePath(cairo_t* cr, const PathData& path) {
    cairo_new_path(cr);
    for (auto& c : path.cmds) {
        const double* v = c.v;
        switch (c.op) {
        case 'M': cairo_move_to(cr, v[0], v[1]); break;
        case 'L': cairo_line_to(cr, v[0], v[1]); break;
        case 'C': cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case 'Q': {
            // cairo has no quadratic segment: raise it to the equivalent cubic.
            if (!cairo_has_current_point(cr)) cairo_move_to(cr, v[0], v[1]);
            // The cubic's controls lie two thirds of the way from each end to the quadratic's
            // control. From (0,0) with control (3,3) to (6,0) they come out as (2,2) and (4,2).
            double x0, y0;
            cairo_get_current_point(cr, &x0, &y0);
            cairo_curve_to(cr, x0 + 2.0 / 3.0 * (v[0] - x0), y0 + 2.0 / 3.0 * (v[1] - y0),
                           v[2] + 2.0 / 3.0 * (v[0] - v[2]), v[3] + 2.0 / 3.0 * (v[1] - v[3]), v[2], v[3]);
            break;
        }
        case 'Z': cairo_close_path(cr); break;
        default: break;
        }
    }
    cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, path.strokeWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

bool hasFill(const PathData& p) { return p.fill.kind != Paint::Kind::None; }
// A stroke paint without a positive width counts as no stroke.
bool hasStroke(const PathData& p) { return p.stroke.kind != Paint::Kind::None && p.strokeWidth > 0; }

namespace {

// A single solid axis-aligned rectangle filling the shape's bounds exactly.
bool isUniformRect(const ShapeData& d) {
    // Comparisons here are exact on purpose of the one-texel shortcut: a near miss answers false,
    // which merely sends the shape through the ordinary cairo drawing.
    if (d.paths.size() != 1) return false;
    const PathData& p = d.paths[0];
    if (p.fill.kind != Paint::Kind::Solid || hasStroke(p) || d.bounds.empty()) return false;
    std::vector<Point> pts;
    for (auto& c : p.cmds) {
        if (c.op == 'M' || c.op == 'L') {
            // A second subpath could cut a hole or add a part, so it rules the shortcut out.
            if (c.op == 'M' && !pts.empty()) return false;
            pts.push_back({c.v[0], c.v[1]});
        } else if (c.op == 'Q' || c.op == 'C') {
            // A curve whose control points sit on its ends (a corner of no radius) is a
            // straight side.
            const int n = c.op == 'Q' ? 2 : 3;
            if (pts.empty()) return false;
            // The end point is the last coordinate pair: v[2], v[3] for a quadratic, v[4], v[5]
            // for a cubic.
            const Point from = pts.back(), to{c.v[2 * n - 2], c.v[2 * n - 1]};
            for (int k = 0; k < n - 1; ++k) {
                const Point ctl{c.v[2 * k], c.v[2 * k + 1]};
                if (!(ctl.x == from.x && ctl.y == from.y) && !(ctl.x == to.x && ctl.y == to.y)) return false;
            }
            // A curve that ends where it began adds no corner, or the count of four below would
            // fail.
            if (!(to.x == from.x && to.y == from.y)) pts.push_back(to);
        } else if (c.op != 'Z') {
            return false;
        }
    }
    // A path may draw its last side back to the start before closing, which repeats the first
    // corner.
    if (pts.size() == 5 && pts[4].x == pts[0].x && pts[4].y == pts[0].y) pts.pop_back();
    if (pts.size() != 4) return false;
    const Rect& b = d.bounds;
    for (size_t i = 0; i < 4; ++i) {
        const Point& p0 = pts[i];
        const Point& p1 = pts[(i + 1) % 4];
        // Each side, the closing one included, must be horizontal or vertical, and each corner
        // must sit on both a vertical and a horizontal edge of the bounds.
        if (p0.x != p1.x && p0.y != p1.y) return false;
        if ((p0.x != b.x && p0.x != b.x + b.w) || (p0.y != b.y && p0.y != b.y + b.h)) return false;
    }
    // Four corners, each on a different corner of the bounds.
    double area = 0;
    // Shoelace sum, twice the signed area. Corners (0,0), (4,0), (4,3), (0,3) give 24, so 12,
    // which matches 4 x 3. A path that runs back over itself, such as (0,0), (4,0), (0,0), (4,0),
    // passes the checks above but sums to 0.
    for (size_t i = 0; i < 4; ++i) area += pts[i].x * pts[(i + 1) % 4].y - pts[(i + 1) % 4].x * pts[i].y;
    return std::abs(std::abs(area) / 2 - b.w * b.h) < 1e-9;
}

// The rectangle lies on a pixel grid whose origin is the local origin, so x0 and y0 can be
// negative.
struct Canvas {
    int x0 = 0, y0 = 0, w = 0, h = 0;  // raster pixel rectangle
};

// Rounds outwards so that partly covered pixels are kept. With x = 10.3, w = 20, scale 2 and a pad
// of 1, the left edge is floor(19.6) = 19 and the right ceil(61.6) = 62, so 43 pixels wide.
Canvas canvasFor(const Rect& local, double scale, double padPixels) {
    Canvas c;
    c.x0 = static_cast<int>(std::floor(local.x * scale - padPixels));
    c.y0 = static_cast<int>(std::floor(local.y * scale - padPixels));
    int x1 = static_cast<int>(std::ceil((local.x + local.w) * scale + padPixels));
    int y1 = static_cast<int>(std::ceil((local.y + local.h) * scale + padPixels));
    c.w = std::max(0, x1 - c.x0);
    c.h = std::max(0, y1 - c.y0);
    return c;
}

// Sets up a raster over the canvas and a cairo context drawing on its pixels.
cairo_t* beginRaster(Raster& r, const Canvas& c, double scale, cairo_surface_t*& surface) {
    r.scale = scale;
    r.mask.width = c.w;
    r.mask.height = c.h;
    // The mask's local rectangle is that of the whole pixels, not of the art's bounds; otherwise
    // lookups would be shifted by the margin and the rounding. Pixels 19 to 62 at scale 2 become x
    // = 9.5, w = 21.5.
    r.mask.local = {c.x0 / scale, c.y0 / scale, c.w / scale, c.h / scale};
    // The surface draws into this buffer without owning it, so the vector must not be resized or
    // freed until endRaster has run. Clearing to 0 makes the background transparent.
    r.pixels.assign(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), 0);
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(r.pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, c.w, c.h, c.w * 4);
    cairo_t* cr = cairo_create(surface);
    // Given in this order, a local point is scaled first and then shifted by the canvas corner,
    // which is already in pixels.
    cairo_translate(cr, -c.x0, -c.y0);
    cairo_scale(cr, scale, scale);
    return cr;
}

// The flush must come before the pixels are read, since cairo may still hold drawing back. Alpha
// is the top byte of each word, so the mask is a plain copy of it.
void endRaster(Raster& r, cairo_t* cr, cairo_surface_t* surface) {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    r.mask.alpha.resize(r.pixels.size());
    for (size_t i = 0; i < r.pixels.size(); ++i) r.mask.alpha[i] = static_cast<std::uint8_t>(r.pixels[i] >> 24);
}

}  // namespace

std::uint8_t AlphaMask::at(Point p) const {
    if (width <= 0 || height <= 0 || local.w <= 0 || local.h <= 0) return 0;
    // Maps the point to a pixel and takes that pixel's value without interpolation. With 4 pixels
    // over a width of 2 starting at x = 1, the point x = 2.2 gives 2.4, so column 2.
    double fx = (p.x - local.x) / local.w * width;
    double fy = (p.y - local.y) / local.h * height;
    // Written as a negation so that a NaN coordinate also ends up outside.
    if (!(fx >= 0 && fy >= 0 && fx < width && fy < height)) return 0;
    return alpha[static_cast<size_t>(fy) * static_cast<size_t>(width) + static_cast<size_t>(fx)];
}

void drawShapeData(cairo_t* cr, const ShapeData& data) {
    // Paths are painted in list order, later ones on top, and a path's stroke goes over its own
    // fill.
    for (auto& path : data.paths) {
        bool fill = hasFill(path);
        bool stroke = hasStroke(path);
        if (!fill && !stroke) continue;
        tracePath(cr, path);
        if (fill) {
            setPaint(cr, path.fill);
            // The preserving call keeps the path, which the stroke below still needs.
            cairo_fill_preserve(cr);
        }
        if (stroke) {
            setPaint(cr, path.stroke);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    }
}

// With the whole bounds as the clip, shapeCanvas leaves the margin pixel on every side in place.
Raster rasterShape(const ShapeData& data, double scale) { return rasterShape(data, scale, data.bounds); }

namespace {

// The pixels of the shape's raster at `scale` within `clip`; false when it has none.
bool shapeCanvas(const ShapeData& data, double scale, const Rect& clip, Canvas& c) {
    c = canvasFor(data.bounds, scale, 1);
    // A clip that holds the whole shape skips the cutting, which would otherwise trim the margin
    // that carries the anti-aliased edge.
    if (!(clip.x <= data.bounds.x && clip.y <= data.bounds.y && clip.x + clip.w >= data.bounds.x + data.bounds.w &&
          clip.y + clip.h >= data.bounds.y + data.bounds.h)) {
        // A clip taken from a raster's own place lands on its pixel edges: rounding must
        // not add a pixel to it.
        constexpr double kSnap = 1e-6;
        // An edge that works out as 7.0000001 through rounding must end at pixel 7, and the snap
        // keeps ceil from making it 8. The same holds for floor just under a whole number.
        int x0 = std::max(c.x0, static_cast<int>(std::floor(clip.x * scale + kSnap)));
        int y0 = std::max(c.y0, static_cast<int>(std::floor(clip.y * scale + kSnap)));
        int x1 = std::min(c.x0 + c.w, static_cast<int>(std::ceil((clip.x + clip.w) * scale - kSnap)));
        int y1 = std::min(c.y0 + c.h, static_cast<int>(std::ceil((clip.y + clip.h) * scale - kSnap)));
        if (clip.empty() || x1 <= x0 || y1 <= y0) return false;
        // Still counted from the same origin, so a cut raster's pixels line up with those of the
        // whole one.
        c = {x0, y0, x1 - x0, y1 - y0};
    }
    return c.w > 0 && c.h > 0;
}

}  // namespace

// Takes the same branches as rasterShape and must be changed along with it, or the count will not
// match the pixels made.
std::size_t rasterShapeBytes(const ShapeData& data, double scale, const Rect& clip) {
    if (data.bounds.empty() || !(scale > 0)) return 0;
    if (isUniformRect(data)) return sizeof(std::uint32_t);
    Canvas c;
    if (!shapeCanvas(data, scale, clip, c)) return 0;
    return static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) * sizeof(std::uint32_t);
}

Raster rasterShape(const ShapeData& data, double scale, const Rect& clip) {
    Raster r;
    if (data.bounds.empty() || !(scale > 0)) return r;
    if (isUniformRect(data)) {
        const RGBA& c = data.paths[0].fill.color;
        auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        double a = std::clamp(c.a, 0.0, 1.0);
        r.scale = scale;
        r.uniform = true;
        // One texel stands for the full bounds, whatever the clip, so users of a uniform raster
        // cannot expect it to be cut.
        r.mask = {1, 1, data.bounds, {static_cast<std::uint8_t>(byte(a))}};
        // Colour is multiplied by alpha before rounding. Red 1 at alpha 0.5 gives 128 in both the
        // alpha and the red byte, so 0x80800000.
        r.pixels = {byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a)};
        return r;
    }
    Canvas c;
    // The raster returned here has a mask of width 0, which collectLeaves takes as nothing to
    // test.
    if (!shapeCanvas(data, scale, clip, c)) return r;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = beginRaster(r, c, scale, surface);
    drawShapeData(cr, data);
    endRaster(r, cr, surface);
    return r;
}

std::function<bool(Raster&)> rasterShapeInBands(std::shared_ptr<const ShapeData> data, double scale, const Rect& clip,
                                                std::size_t bandPixels) {
    // The cairo state of a raster under way; let go with the job, done or not.
    struct Band {
        // Shared ownership keeps the shape alive between calls, however late the next one comes.
        std::shared_ptr<const ShapeData> data;
        double scale;
        Rect clip;
        std::size_t bandPixels;
        Canvas c;
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = nullptr;
        int row = -1;  // the next row to draw; -1 before the first
        // Does its work when a job is dropped half way; after the last band both pointers are
        // already null.
        ~Band() {
            if (cr) cairo_destroy(cr);
            if (surface) cairo_surface_destroy(surface);
        }
    };
    // The state is shared because a std::function can be copied: copies of the job advance the
    // same raster rather than starting their own.
    auto b = std::make_shared<Band>();
    b->data = std::move(data);
    b->scale = scale;
    b->clip = clip;
    b->bandPixels = std::max<std::size_t>(bandPixels, 1);
    // Pass the same raster on every call, as the context draws into the buffer made on the first
    // one. Stop calling once it returns true, since the context is gone by then.
    return [b](Raster& r) {
        const ShapeData& data = *b->data;
        if (b->row < 0) {
            // An empty result or a single texel has no rows to share out, so the first call
            // finishes it.
            if (data.bounds.empty() || !(b->scale > 0) || isUniformRect(data) ||
                !shapeCanvas(data, b->scale, b->clip, b->c)) {
                r = rasterShape(data, b->scale, b->clip);
                return true;
            }
            b->cr = beginRaster(r, b->c, b->scale, b->surface);
            b->row = 0;
        }
        // At least one row, at most those left. With 10000 band pixels and a canvas 300 wide and
        // 100 high, the bands are 33, 33, 33 and 1 rows.
        const int rows = static_cast<int>(std::clamp<std::size_t>(b->bandPixels / static_cast<std::size_t>(b->c.w), 1,
                                                                  static_cast<std::size_t>(b->c.h - b->row)));
        // The band's rows alone, in the raster's pixels: the same coverage as drawn whole.
        cairo_t* cr = b->cr;
        cairo_save(cr);
        // The clip rectangle is given in raster pixels, so the transform is reset for it and then
        // built again as in beginRaster. Edges on whole pixels leave no half-covered seam between
        // bands.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, b->row, b->c.w, rows);
        cairo_clip(cr);
        cairo_translate(cr, -b->c.x0, -b->c.y0);
        cairo_scale(cr, b->scale, b->scale);
        drawShapeData(cr, data);
        // Also lifts the clip. Clips intersect, so without this the next band would have no pixels
        // left to draw on.
        cairo_restore(cr);
        b->row += rows;
        if (b->row < b->c.h) return false;
        endRaster(r, std::exchange(b->cr, nullptr), std::exchange(b->surface, nullptr));
        return true;
    };
}

namespace {

// The air an input box keeps on each side of its text, in font sizes.
constexpr double INPUT_AIR = 0.3;

// A text laid out in its box, in raster pixels: the layout and where it is drawn from.
struct BoxedText {
    TextLayout layout;
    double ox = 0, oy = 0;
};

// Any value other than "left" or "right" is centred.
TextAlign alignmentOf(const TextStyle& style) {
    return style.align == "left" ? TextAlign::Left : style.align == "right" ? TextAlign::Right : TextAlign::Center;
}

// Lays the text out in the field's box, which it never leaves: a single line too large
// for the box is drawn smaller, a multi-line text wraps at the box's width and is drawn
// smaller while its lines overflow the box's height. `pad` is the outline's reach
// beyond the glyphs, which stays in the box too; an input box (a background or a
// border) also keeps some air between its sides and the text.
BoxedText layOutInBox(const TextStyle& style, const std::string& text, double scale, double pad) {
    const std::vector<const Font*>& fonts = FontLibrary::instance().chain(style.font, style.bold);
    const double boxW = style.width * scale, boxH = style.height * scale;
    const double side = pad + (style.background || style.border ? INPUT_AIR * style.size * scale : 0);
    // The floor of one pixel keeps the divisions below from meeting zero when the margins use up
    // the box.
    const double roomW = std::max(1.0, boxW - 2 * side), roomH = std::max(1.0, boxH - 2 * pad);
    const TextAlign align = alignmentOf(style);
    const double wrapWidth = style.multiline ? roomW : 0;

    double px = std::max(1.0, style.size * scale);
    BoxedText t{TextLayout(fonts, text, px, wrapWidth, align)};
    // Measures the ink and lays out again, at most 11 times. A single line at 40 px with ink twice
    // the room goes to 40 / 2 * 0.98 = 19.6 px; a wrapped text gets there at four times the room.
    // The 0.98 helps when the ink does not shrink quite in proportion.
    for (int attempt = 1; attempt < 12; ++attempt) {
        const Rect ink = t.layout.ink();
        const double over = std::max(ink.w / roomW, ink.h / roomH);
        if (over <= 1 || px <= 1) break;
        // A wrapped text's height goes with the square of its size.
        px = std::max(1.0, px / (style.multiline ? std::sqrt(over) : over) * 0.98);
        t.layout = TextLayout(fonts, text, px, wrapWidth, align);
    }

    const Rect logical = t.layout.logical(), ink = t.layout.ink();
    // A single line is placed in the box here by its logical width. A wrapped text was already
    // aligned within the room by its layout, so it just starts after the side margin.
    if (!style.multiline) {
        t.ox = align == TextAlign::Left    ? -logical.x
               : align == TextAlign::Right ? boxW - logical.w - logical.x
                                           : (boxW - logical.w) / 2 - logical.x;
    } else {
        t.ox = side;
    }
    t.oy = (boxH - logical.h) / 2 - logical.y;
    // Side bearings and the outline may still reach past the box: move the ink in.
    auto keepIn = [](double& offset, double inkStart, double inkSize, double box, double margin) {
        // The far side is corrected first and the near side last, so ink larger than the room
        // keeps its start visible. In a box of 100 with margin 2, ink of 99 at 0 moves to -1, then
        // to 2.
        if (offset + inkStart + inkSize > box - margin) offset = box - margin - inkStart - inkSize;
        if (offset + inkStart < margin) offset = margin - inkStart;
    };
    if (ink.w > 0) keepIn(t.ox, ink.x, ink.w, boxW, side);
    if (ink.h > 0) keepIn(t.oy, ink.y, ink.h, boxH, pad);
    return t;
}

}  // namespace

Raster rasterText(const TextStyle& style, const std::string& text, double scale, bool cursor) {
    Raster r;
    bool box = style.background.has_value() || style.border.has_value();
    // An empty text still makes a raster when there is a caret, a background or a border to show.
    if ((text.empty() && !cursor && !box) || !(scale > 0) || style.width <= 0 || style.height <= 0) return r;
    bool outline = style.outline.has_value() && style.outlineWidth > 0;
    // A stroke is centred on the glyph's edge, so half its width reaches outwards.
    double pad = outline ? style.outlineWidth / 2 : 0;
    // Laid out in raster pixels, so that glyph outlines are made at the drawn size.
    const BoxedText t = layOutInBox(style, text, scale, pad * scale);
    const TextLayout& layout = t.layout;
    const double ox = t.ox, oy = t.oy;

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = beginRaster(r, canvasFor({-pad, -pad, style.width + 2 * pad, style.height + 2 * pad}, scale, 1),
                              scale, surface);
    if (style.background) {
        const RGBA& b = *style.background;
        cairo_rectangle(cr, 0, 0, style.width, style.height);
        cairo_set_source_rgba(cr, b.r, b.g, b.b, b.a);
        cairo_fill(cr);
    }
    if (style.border) {
        const RGBA& b = *style.border;
        // The half-unit inset puts the one-unit line wholly inside the box, covering 0 to 1 at the
        // left edge.
        cairo_rectangle(cr, 0.5, 0.5, style.width - 1, style.height - 1);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, b.r, b.g, b.b, b.a);
        cairo_stroke(cr);
    }
    // Cancels the scale set by beginRaster but keeps its shift, as the layout's positions are in
    // raster pixels.
    cairo_scale(cr, 1 / scale, 1 / scale);

    // The outline has to come before the fill, which then covers the half that runs into the
    // glyphs.
    if (outline) {
        cairo_new_path(cr);
        layout.addPath(cr, ox, oy);
        cairo_set_line_width(cr, style.outlineWidth * scale);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const RGBA& o = *style.outline;
        cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
        cairo_stroke(cr);
    }
    const RGBA& c = style.color;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    layout.draw(cr, ox, oy);

    if (cursor) {
        const Rect pos = layout.caret();
        // The caret is 8% of the font size wide and at least a pixel: size 20 at scale 2 gives 3.2
        // pixels.
        double barW = std::max(1.0, style.size * scale * 0.08);
        double x = ox + pos.x, y = oy + pos.y, h = pos.h;
        if (outline) {
            const RGBA& o = *style.outline;
            double ow = style.outlineWidth * scale / 2;
            cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
            cairo_rectangle(cr, x - ow, y - ow, barW + 2 * ow, h + 2 * ow);
            cairo_fill(cr);
        }
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_rectangle(cr, x, y, barW, h);
        cairo_fill(cr);
    }
    endRaster(r, cr, surface);
    return r;
}

Rect textInk(const TextStyle& style, const std::string& text, double scale) {
    if (text.empty() || !(scale > 0) || style.width <= 0 || style.height <= 0) return {};
    const double pad = style.outline.has_value() && style.outlineWidth > 0 ? style.outlineWidth / 2 : 0;
    // Repeats the layout of rasterText, so the answer fits a raster made at the same scale. The
    // caret, background and border are not counted.
    const BoxedText t = layOutInBox(style, text, scale, pad * scale);
    const Rect ink = t.layout.ink();
    if (ink.w <= 0 || ink.h <= 0) return {};
    return {(t.ox + ink.x) / scale - pad, (t.oy + ink.y) / scale - pad, ink.w / scale + 2 * pad,
            ink.h / scale + 2 * pad};
}

Raster rasterTextField(const TextField& field, double scale) { return textFieldRasterJob(field, scale)(); }

std::function<Raster()> textFieldRasterJob(const TextField& field, double scale) {
    // The field's own stage rather than the current one: that may have gone already.
    Stage* stage = field.getStage();
    // Focus is read now, so a change of focus before the job runs does not alter what it draws.
    bool cursor = field.isEditable() && stage && stage->focus() == &field;
    return [style = field.style(), text = field.getText(), scale, cursor] { return rasterText(style, text, scale, cursor); };
}

double rasterScaleFor(double drawnScale, const Rect& bounds) {
    double s = std::max(drawnScale * 1.25, 1.0);
    double side = std::max(bounds.w, bounds.h);
    // The cap comes last and wins over the minimum of 1. Drawn at 2, art 1000 units long gets
    // 2.048 instead of 2.5, and art 4096 units long gets 0.5.
    if (side > 0) s = std::min(s, kMaxRasterSide / side);
    return s;
}

void blendRaster(Image& img, const Raster& r, int x, int y) {
    const AlphaMask& m = r.mask;
    if (r.uniform) return;  // a stretched texel has no pixel grid to copy
    for (int j = 0; j < m.height; ++j) {
        int iy = y + j;
        if (iy < 0 || iy >= img.height) continue;
        for (int i = 0; i < m.width; ++i) {
            int ix = x + i;
            if (ix < 0 || ix >= img.width) continue;
            std::uint32_t p = r.pixels[static_cast<size_t>(j) * static_cast<size_t>(m.width) + static_cast<size_t>(i)];
            double sa = (p >> 24) / 255.0;
            if (sa <= 0) continue;
            std::uint8_t* d = &img.rgba[(static_cast<size_t>(iy) * static_cast<size_t>(img.width) + static_cast<size_t>(ix)) * 4];
            double da = d[3] / 255.0;
            // The raster is premultiplied and the image is not, so colours are divided by the
            // resulting alpha, which is above 0 because sa is. The pixel 0x80808080 over opaque
            // black gives 128 in each channel and stays opaque.
            double oa = sa + da * (1 - sa);
            double src[3] = {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0};
            for (int k = 0; k < 3; ++k) {
                double v = (src[k] + d[k] / 255.0 * da * (1 - sa)) / oa;
                d[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

namespace {

// Coverage rasters for overlap tests, shared by all calls and kept for the objects that
// are tested frame after frame.
class MaskCache {
public:
    std::shared_ptr<const AlphaMask> shape(const Shape& s, double drawnScale) {
        const auto& data = s.data();
        // Keyed by the art, not the object, so shapes showing the same data share one mask.
        Entry& e = entries_[data.get()];
        // A mask serves until the object is drawn at more than 1.5 times its scale: one made at 2
        // lasts up to 3. Shrinking never remakes it.
        if (!e.mask || e.scale * 1.5 < drawnScale) {
            e.shape = data;
            Raster r = rasterShape(*data, rasterScaleFor(drawnScale, data->bounds));
            // A uniform mask is exact at any size, so a huge scale keeps it from being remade.
            e.scale = r.uniform ? 1e9 : r.scale;
            e.mask = std::make_shared<AlphaMask>(std::move(r.mask));
        }
        e.lastUse = tick_;
        return e.mask;
    }

    std::shared_ptr<const AlphaMask> text(const TextField& t, double drawnScale) {
        Entry& e = entries_[&t];
        // The key is a bare address that a new field may take over once the old one is gone; the
        // expired weak pointer reveals that, and the version reveals an edit.
        bool stale = e.text.expired() || e.version != t.contentVersion();
        if (!e.mask || stale || e.scale * 1.5 < drawnScale) {
            e.text = t.weak_from_this();
            e.version = t.contentVersion();
            Raster r = rasterTextField(t, rasterScaleFor(drawnScale, t.localBounds()));
            e.scale = r.scale;
            e.mask = std::make_shared<AlphaMask>(std::move(r.mask));
        }
        e.lastUse = tick_;
        return e.mask;
    }

    // Called once per test: forgets what has not been used for a while.
    void sweep() {
        // Time is counted in tests, not frames. Below 64 entries nothing is dropped; from there
        // on, entries unused for more than 120 tests go.
        ++tick_;
        if (entries_.size() < kMaxEntries) return;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (tick_ - it->second.lastUse > kKeepTicks) it = entries_.erase(it);
            else ++it;
        }
    }

private:
    static constexpr size_t kMaxEntries = 64;
    static constexpr std::uint64_t kKeepTicks = 120;
    struct Entry {
        std::shared_ptr<const ShapeData> shape;  // keeps the key's address from being reused
        // Weak, so that the cache does not keep a removed field alive.
        std::weak_ptr<const DisplayObject> text;
        unsigned version = 0;
        double scale = 0;
        std::shared_ptr<const AlphaMask> mask;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t tick_ = 0;
};

MaskCache& maskCache() {
    static MaskCache cache;
    return cache;
}

// One shape or text to be tested: its mask, the way from stage coordinates back to the mask's
// local units, and the stage box it covers.
struct Leaf {
    std::shared_ptr<const AlphaMask> mask;
    Matrix toLocal;
    Rect stage;
};

// Walks the tree, multiplying matrices on the way down, and widens `bounds` by each leaf's box.
// Visibility is checked for children alone, so the object passed in first is tested even when
// hidden.
void collectLeaves(DisplayObject& o, const Matrix& m, std::vector<Leaf>& out, Rect& bounds) {
    std::shared_ptr<const AlphaMask> mask;
    if (auto* s = dynamic_cast<Shape*>(&o)) {
        if (s->data()) mask = maskCache().shape(*s, m.maxScale());
    } else if (auto* t = dynamic_cast<TextField*>(&o)) {
        mask = maskCache().text(*t, m.maxScale());
    } else if (auto* c = dynamic_cast<Container*>(&o)) {
        for (auto& child : c->children())
            if (child->isVisible()) collectLeaves(*child, m * child->localMatrix(), out, bounds);
        return;
    }
    if (!mask || mask->width == 0) return;
    Rect r = m.apply(mask->local);
    if (r.empty()) return;
    bounds = bounds.united(r);
    out.push_back({std::move(mask), m.inverted(), r});
}

// Coverage of the leaves over the pixel rectangle (x0, y0, w, h), composited as "over".
void coverage(const std::vector<Leaf>& leaves, int x0, int y0, int w, int h, std::vector<std::uint8_t>& out) {
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (auto& leaf : leaves) {
        int lx0 = std::max(x0, static_cast<int>(std::floor(leaf.stage.x)));
        int ly0 = std::max(y0, static_cast<int>(std::floor(leaf.stage.y)));
        int lx1 = std::min(x0 + w, static_cast<int>(std::ceil(leaf.stage.x + leaf.stage.w)));
        int ly1 = std::min(y0 + h, static_cast<int>(std::ceil(leaf.stage.y + leaf.stage.h)));
        for (int y = ly0; y < ly1; ++y) {
            std::uint8_t* row = &out[static_cast<size_t>(y - y0) * static_cast<size_t>(w)];
            for (int x = lx0; x < lx1; ++x) {
                // Goes backwards from the stage pixel's centre into the mask, so rotated or scaled
                // leaves need no raster of their own.
                unsigned a = leaf.mask->at(leaf.toLocal.apply(Point{x + 0.5, y + 0.5}));
                if (!a) continue;
                std::uint8_t& d = row[x - x0];
                // The 127 rounds to nearest. Two leaves of 100 give 100 + 61 = 161, so faint parts
                // of one object can together pass the threshold of 128 that neither passes alone.
                d = static_cast<std::uint8_t>(d + (a * (255u - d) + 127u) / 255u);
            }
        }
    }
}

}  // namespace

// Goes from cheap to costly: whole boxes, then pairs of leaf boxes, and pixels only within the
// region where some pair meets.
bool pixelOverlap(DisplayObject& a, DisplayObject& b) {
    maskCache().sweep();
    std::vector<Leaf> la, lb;
    Rect ba, bb;
    collectLeaves(a, a.globalMatrix(), la, ba);
    collectLeaves(b, b.globalMatrix(), lb, bb);
    if (ba.intersected(bb).empty()) return false;
    // Pixels can only meet where a part of one meets a part of the other: a bird between
    // two tubes shares the pair's box but no tube's.
    Rect region;
    for (auto& pa : la)
        for (auto& pb : lb) region = region.united(pa.stage.intersected(pb.stage));
    if (region.empty()) return false;
    int x0 = static_cast<int>(std::floor(region.x)), y0 = static_cast<int>(std::floor(region.y));
    int w = static_cast<int>(std::ceil(region.x + region.w)) - x0;
    int h = static_cast<int>(std::ceil(region.y + region.h)) - y0;
    std::vector<std::uint8_t> ca, cb;
    coverage(la, x0, y0, w, h, ca);
    coverage(lb, x0, y0, w, h, cb);
    // Both must be at least half covered at the same pixel; the two buffers share one region, so
    // equal indexes mean equal places.
    for (size_t i = 0; i < ca.size(); ++i)
        if (ca[i] >= 128 && cb[i] >= 128) return true;
    return false;
}

}  // namespace eng
