/*
 * Checks point hits on vector shapes and the overlap of two scene nodes by their pixels. The first
 * tests build path data by hand and probe single points, either directly or through a Shape. The
 * overlap tests hang shapes under a root container, so that position, rotation, scale and
 * visibility take part in the result. Several probes lie inside a bounding box but outside the
 * outline, where a test by box alone would give the wrong answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "../support/Shapes.h"
#include "engine/Container.h"
#include "engine/Raster.h"
#include "engine/Shape.h"

namespace {

using namespace eng;

// Makes one closed path: the first point becomes 'M', the later ones 'L', and 'Z' leads back to
// the start. The solid fill makes the inside count as a hit; a test that wants only the outline
// sets the fill to None afterwards.
PathData polygon(std::initializer_list<Point> pts) {
    PathData p;
    bool first = true;
    for (Point q : pts) {
        p.cmds.push_back({first ? 'M' : 'L', {q.x, q.y}});
        first = false;
    }
    p.cmds.push_back({'Z', {}});
    p.fill.kind = Paint::Kind::Solid;
    return p;
}

// The bounds are taken as given and not worked out from the paths, so the caller must make them
// cover the stroke too.
ShapeData shapeOf(std::vector<PathData> paths, Rect bounds) {
    ShapeData d;
    d.paths = std::move(paths);
    d.bounds = bounds;
    return d;
}

using testsupport::disc;

struct Probe {
    Point p;
    bool inside;
};

void expectProbes(const ShapeData& d, std::initializer_list<Probe> probes) {
    for (auto& pr : probes)
        EXPECT_EQ(shapeContains(d, pr.p), pr.inside) << "at (" << pr.p.x << ", " << pr.p.y << ")";
}

TEST(ShapeContains, ConcavePathHitsItsArmsButNotTheNotch) {
    // A "U": arms 0..30 and 70..100 wide, joined below y = 70.
    auto u = shapeOf({polygon({{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}})},
                     {0, 0, 100, 100});
    // At y = 69 the left arm still ends at x = 30, so 29 hits and 31 misses.
    expectProbes(u, {{{15, 10}, true},
                     {{85, 10}, true},
                     {{50, 90}, true},
                     {{50, 30}, false},  // in the notch, inside the bounds
                     {{31, 69}, false},
                     {{29, 69}, true},
                     {{-1, 50}, false},
                     {{50, 101}, false}});
}

TEST(ShapeContains, EvenOddLeavesTheHoleAndNonZeroFillsIt) {
    // Outer and inner squares wound the same way.
    PathData ring = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    PathData inner = polygon({{30, 30}, {70, 30}, {70, 70}, {30, 70}});
    // Both squares must be subpaths of one path for the fill rule to relate them. The point (50,
    // 50) is wound twice: an even count leaves a hole, a count other than zero fills it.
    ring.cmds.insert(ring.cmds.end(), inner.cmds.begin(), inner.cmds.end());
    ring.evenOdd = true;
    auto evenOdd = shapeOf({ring}, {0, 0, 100, 100});
    expectProbes(evenOdd, {{{50, 50}, false}, {{10, 50}, true}, {{50, 85}, true}});
    ring.evenOdd = false;
    auto nonZero = shapeOf({ring}, {0, 0, 100, 100});
    expectProbes(nonZero, {{{50, 50}, true}, {{10, 50}, true}});
}

TEST(ShapeContains, StrokesCoverHalfTheirWidthEachSide) {
    PathData outline = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    outline.fill.kind = Paint::Kind::None;
    outline.stroke.kind = Paint::Kind::Solid;
    outline.strokeWidth = 10;
    // A width of 10 reaches 5 to each side, hence the bounds widened by 5. At the corner, (-3, -3)
    // is 4.2 from (0, 0) and inside the round join, while (-3.8, -3.8) is 5.4 away and outside it.
    auto d = shapeOf({outline}, {-5, -5, 110, 110});
    expectProbes(d, {{{50, 50}, false},  // no fill inside the outline
                     {{3, 50}, true},
                     {{-4, 50}, true},
                     {{6, 50}, false},
                     {{-3, -3}, true},       // the round join's quarter disc
                     {{-3.8, -3.8}, false}});  // a mitred corner would reach here
}

TEST(ShapeContains, QuadraticSegmentsFollowTheCurveNotTheControlPoint) {
    // From (100, 0) back to (0, 0) through a control point at (50, 100): the curve's
    // lowest point is at y = 50.
    PathData p;
    // 'Q' holds the control point and then the end point. Halfway along, the curve has y = 2 * 0.5
    // * 0.5 * 100 = 50, so 45 is inside and 55 is not.
    p.cmds = {{'M', {0, 0}}, {'L', {100, 0}}, {'Q', {50, 100, 0, 0}}, {'Z', {}}};
    p.fill.kind = Paint::Kind::Solid;
    auto d = shapeOf({p}, {0, 0, 100, 100});
    expectProbes(d, {{{50, 45}, true}, {{50, 55}, false}, {{20, 10}, true}});
}

TEST(ShapeRectangle, HasExactBoundsAndHitsInsideOnly) {
    auto r = Shape::rectangle(10, 20, 30, 40, {1, 0, 0, 1});
    Rect b = r->localBounds();
    EXPECT_DOUBLE_EQ(b.x, 10);
    EXPECT_DOUBLE_EQ(b.y, 20);
    EXPECT_DOUBLE_EQ(b.w, 30);
    EXPECT_DOUBLE_EQ(b.h, 40);
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x runs
    // from 10 up to but not including 40.
    EXPECT_TRUE(r->hitTestLocal({10, 20}));
    EXPECT_TRUE(r->hitTestLocal({39.9, 59.9}));
    EXPECT_FALSE(r->hitTestLocal({40, 40}));
    EXPECT_FALSE(r->hitTestLocal({25, 19.9}));
}

TEST(ShapeHitTest, ConcaveArtIsMissedInItsNotch) {
    auto u = std::make_shared<ShapeData>(
        shapeOf({polygon({{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}})},
                {0, 0, 100, 100}));
    Shape s(u);
    EXPECT_TRUE(s.hitTestLocal({15, 10}));
    EXPECT_FALSE(s.hitTestLocal({50, 30}));
}

class PixelOverlapTest : public ::testing::Test {
protected:
    std::shared_ptr<Container> root = std::make_shared<Container>();

    // Hangs the shape on the root unless a parent is given. The returned pointer shares ownership
    // with the tree, so a test can move or hide the node later.
    std::shared_ptr<Shape> add(std::shared_ptr<ShapeData> d, double x, double y, Container* parent = nullptr) {
        auto s = std::make_shared<Shape>(std::move(d));
        s->setPosition(x, y);
        (parent ? parent : root.get())->addChild(s);
        return s;
    }
};

TEST_F(PixelOverlapTest, DiscsWhoseBoundsOverlapOnlyTouchWhenTheirPixelsDo) {
    auto a = add(disc(40), 100, 100);
    // Diagonal neighbours: the boxes overlap by 10 units, the discs stay 19 apart.
    auto b = add(disc(40), 170, 170);
    EXPECT_FALSE(pixelOverlap(*a, *b));
    b->setPosition(150, 150);  // centres 70.7 apart, radii sum to 80
    // Both orders are tried because the answer must not depend on which node comes first.
    EXPECT_TRUE(pixelOverlap(*a, *b));
    EXPECT_TRUE(pixelOverlap(*b, *a));
}

TEST_F(PixelOverlapTest, FollowsTheTransformsOfNestedContainers) {
    // A thin bar rotated 45 degrees inside a container scaled by 2.
    auto group = std::make_shared<Container>();
    group->setPosition(200, 200);
    group->setScale(2);
    root->addChild(group);
    auto bar = add(std::make_shared<ShapeData>(shapeOf({polygon({{-50, -2}, {50, -2}, {50, 2}, {-50, 2}})},
                                                       {-50, -2, 100, 4})),
                   0, 0, group.get());
    // The scale stretches the bar's half length from 50 to 100, so once turned it reaches about 71
    // from (200, 200) on each axis. (260, 260) lies 85 along the bar; (260, 140) lies 85 to its
    // side, where the half thickness is only 4.
    bar->setRotation(45);
    auto dot = add(disc(4), 260, 140);  // inside the bar's box, far from the bar
    EXPECT_FALSE(pixelOverlap(*group, *dot));
    dot->setPosition(260, 260);  // on the diagonal the bar runs along
    EXPECT_TRUE(pixelOverlap(*group, *dot));
    // The container's scale and position count even when the child is passed on its own.
    EXPECT_TRUE(pixelOverlap(*bar, *dot));
}

TEST_F(PixelOverlapTest, HiddenChildrenAndConcaveNotchesDoNotCount) {
    auto u = add(std::make_shared<ShapeData>(shapeOf(
                     {polygon({{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}})},
                     {0, 0, 100, 100})),
                 0, 0);
    auto group = std::make_shared<Container>();
    root->addChild(group);
    // This disc spans x from 40 to 60 and so stays clear of both arms, which end at 30 and 70.
    auto inNotch = add(disc(10), 50, 30, group.get());
    auto hidden = add(disc(10), 15, 15, group.get());
    // The disc at (15, 15) lies wholly in the left arm, so the group's result turns on its
    // visibility alone.
    hidden->setVisible(false);
    EXPECT_FALSE(pixelOverlap(*u, *group));
    hidden->setVisible(true);
    EXPECT_TRUE(pixelOverlap(*u, *group));
    EXPECT_FALSE(pixelOverlap(*u, *inNotch));
}

TEST_F(PixelOverlapTest, ACornerOfTheBoxIsNoHitAndOnePixelIs) {
    // A disc of radius 20 at (100, 100), drawn 80..120 on both axes, against a bar.
    auto ball = add(disc(20), 100, 100);
    struct Case {
        Rect bar;
        bool hit;
        const char* what;
    };
    // The point (116, 116) is 22.6 from the centre, beyond the radius of 20. The disc's right edge
    // is at x = 120, so a bar from 119 shares one column with it and a bar from 120 shares none.
    const Case cases[] = {
        {{116, 116, 30, 30}, false, "inside the disc's box, off its transparent corner"},
        {{119, 90, 30, 20}, true, "one pixel column into the disc's right edge"},
        {{120, 90, 30, 20}, false, "flush with the edge: no pixel shared"},
        {{95, 119, 10, 30}, true, "one pixel row into the bottom"},
    };
    for (auto& c : cases) {
        auto bar = Shape::rectangle(c.bar.x, c.bar.y, c.bar.w, c.bar.h, {0, 0.6, 0.2, 1});
        // The bar's place comes from its geometry, not from setPosition. It joins the ball's root
        // so that both are measured in the same space, and the local pointer keeps it alive after
        // the removal.
        root->addChild(bar);
        EXPECT_EQ(pixelOverlap(*ball, *bar), c.hit) << c.what;
        EXPECT_EQ(pixelOverlap(*bar, *ball), c.hit) << c.what;
        root->removeChild(bar.get());
    }
}

}  // namespace
