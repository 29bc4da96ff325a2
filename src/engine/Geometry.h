#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        double x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The common part; empty when there is none.
    Rect intersected(const Rect& o) const {
        double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        double x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// 2x3 affine matrix in the column convention: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix fromTransform(double x, double y, double sx, double sy, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this * o: apply o first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Bounding box of a rectangle after the transform.
    Rect apply(const Rect& r) const {
        if (r.empty()) return {};
        Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.x + r.w, r.y}),
                      apply(Point{r.x, r.y + r.h}), apply(Point{r.x + r.w, r.y + r.h})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Largest axis scale, used to pick a raster resolution.
    double maxScale() const {
        return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
    }
};

// result = colour * multiplier + offset, offsets in 0..255 units.
struct ColorTransform {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ro = 0, go = 0, bo = 0, ao = 0;

    ColorTransform operator*(const ColorTransform& inner) const {
        // Applying inner first, then this.
        return {rm * inner.rm, gm * inner.gm, bm * inner.bm, am * inner.am,
                rm * inner.ro + ro, gm * inner.go + go, bm * inner.bo + bo, am * inner.ao + ao};
    }
    bool hasOffset() const { return ro != 0 || go != 0 || bo != 0 || ao != 0; }
    // An offset on the colour channels: drawn with a silhouette of the content.
    bool hasColourOffset() const { return ro != 0 || go != 0 || bo != 0; }
};

}  // namespace eng
