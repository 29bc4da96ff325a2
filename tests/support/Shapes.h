#pragma once

#include <memory>

#include "engine/ArtData.h"

namespace testsupport {

// A disc of radius r around the origin, from four cubic quarters, filled with a colour.
inline std::shared_ptr<eng::ShapeData> disc(double r, eng::RGBA color = {}) {
    const double k = 0.5523 * r;
    eng::PathData p;
    p.cmds = {{'M', {r, 0}},
              {'C', {r, k, k, r, 0, r}},
              {'C', {-k, r, -r, k, -r, 0}},
              {'C', {-r, -k, -k, -r, 0, -r}},
              {'C', {k, -r, r, -k, r, 0}},
              {'Z', {}}};
    p.fill.kind = eng::Paint::Kind::Solid;
    p.fill.color = color;
    auto d = std::make_shared<eng::ShapeData>();
    d->paths.push_back(p);
    d->bounds = {-r, -r, 2 * r, 2 * r};
    return d;
}

}  // namespace testsupport
