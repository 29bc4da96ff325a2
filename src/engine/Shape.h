#pragma once

#include <memory>

#include "ArtData.h"
#include "DisplayObject.h"

namespace eng {

// Vector art from the symbol library, or a plain filled rectangle made by code
// (full-screen covers and dimming layers).
class Shape : public DisplayObject {
public:
    explicit Shape(std::shared_ptr<const ShapeData> data);
    static std::shared_ptr<Shape> rectangle(double x, double y, double w, double h, RGBA color);

    const std::shared_ptr<const ShapeData>& data() const { return data_; }
    Rect localBounds() const override { return data_ ? data_->bounds : Rect{}; }
    bool hitTestLocal(Point p) const override;
    const char* typeName() const override { return "Shape"; }

private:
    std::shared_ptr<const ShapeData> data_;
};

// Exact point-in-fill test over the paths (implemented with cairo).
bool shapeContains(const ShapeData& data, Point p);

}  // namespace eng
