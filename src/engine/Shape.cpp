/*
 * Builds plain rectangles as path data and decides whether a point lies on vector art. Hit tests
 * go from the shape to shapeContains(), which traces each painted path on a cairo context kept per
 * thread and asks cairo about its fill and stroke.
 */
#include "Shape.h"

#include <cairo.h>

#include "Raster.h"

namespace eng {

Shape::Shape(std::shared_ptr<const ShapeData> data) : data_(std::move(data)) {}

std::shared_ptr<Shape> Shape::rectangle(double x, double y, double w, double h, RGBA color) {
    auto d = std::make_shared<ShapeData>();
    d->id = "rectangle";
    PathData p;
    p.cmds = {{'M', {x, y}}, {'L', {x + w, y}}, {'L', {x + w, y + h}}, {'L', {x, y + h}}, {'Z', {}}};
    p.fill.kind = Paint::Kind::Solid;
    p.fill.color = color;
    d->paths.push_back(std::move(p));
    d->bounds = {x, y, w, h};
    return std::make_shared<Shape>(std::move(d));
}

bool Shape::hitTestLocal(Point p) const { return data_ && shapeContains(*data_, p); }

namespace {

// A context only used for its geometry queries; one per thread, never drawn on.
cairo_t* queryContext() {
    struct Holder {
        // One pixel is enough: cairo's fill and stroke queries ignore the surface's size and
        // clipping.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        ~Holder() {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    };
    thread_local Holder holder;
    return holder.cr;
}

}  // namespace

bool shapeContains(const ShapeData& data, Point p) {
    // Cheap rejection first; a point outside the bounds never costs a path trace.
    if (!data.bounds.contains(p)) return false;
    cairo_t* cr = queryContext();
    for (auto& path : data.paths) {
        bool fill = hasFill(path);
        bool stroke = hasStroke(path);
        if (!fill && !stroke) continue;
        tracePath(cr, path);
        bool hit = (fill && cairo_in_fill(cr, p.x, p.y)) || (stroke && cairo_in_stroke(cr, p.x, p.y));
        // The context is shared by later queries, so its path is cleared before either way out.
        cairo_new_path(cr);
        if (hit) return true;
    }
    return false;
}

}  // namespace eng
