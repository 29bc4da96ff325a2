#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/Shapes.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/ContactSheet.h"
#include "engine/Raster.h"
#include "engine/Renderer.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

namespace {

using namespace eng;
using Pixel = std::array<int, 4>;

using testsupport::disc;

// The rows are packed with no padding, four bytes a pixel: in a 320-wide image (10, 10) starts at
// byte (10 * 320 + 10) * 4 = 12840. There is no bounds check, so x and y must lie inside the
// image.
Pixel at(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The tolerance applies to each channel on its own, alpha included, not to their sum.
bool near(const Pixel& p, const Pixel& want, int tol) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(p[i] - want[i]) > tol) return false;
    return true;
}

std::string show(const Pixel& p) {
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]) + ")";
}

// The process id in the name keeps test processes running side by side from overwriting each
// other's files.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("wrendle_gl_" + std::to_string(::getpid()) + "_" + name);
}

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.headless = true;
        o.width = 320;
        o.height = 240;
        renderer = createGLRenderer(o);
    }
    static void TearDownTestSuite() { renderer.reset(); }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // renderer without testing it again.
        ASSERT_NE(renderer, nullptr);
        stage = std::make_shared<Stage>();
        stage->setSize(320, 240);
    }

    // `n` discs of about 4 MB of texture each, on the stage: turned, so rastered whole
    // rather than where they show.
    void addLargeDiscs(int n) {
        for (int i = 0; i < n; ++i) {
            auto d = std::make_shared<Shape>(disc(400, {0.8 * i / n, 0.5, 0.2, 1}));
            d->setPosition(160, 120);
            d->setRotation(45);
            stage->addChild(d);
        }
    }

    // Frames of nothing: the textures the earlier tests left, unused, are let go.
    void letEarlierTexturesGo() {
        for (int i = 0; i < 200; ++i) renderer->renderFrame(*stage);
    }

    // Draws frames until every raster the stage asks for is made and up, so that the next
    // frame draws from the stage's own rasters alone.
    void settle() {
        renderer->renderFrame(*stage);
        for (int i = 0; i < 100000; ++i) {
            auto t = renderer->textureStats();
            if (t.pending == 0 && t.queuedBytes == 0) return;
            renderer->renderFrame(*stage);
        }
    }

    // Frames until the textures held pass `done`, at most `most` after the first (uploads
    // are spread over frames, an allowance a frame); what they are then.
    template <class Done>
    Renderer::TextureStats framesUntil(int most, Done done) {
        frame();
        auto t = renderer->textureStats();
        for (int i = 0; i < most && !done(t); ++i) {
            frame();
            t = renderer->textureStats();
        }
        return t;
    }

    // Draws the stage the normal way first and then captures it, so anything the renderer prepares
    // while drawing is already in place for the capture. The sizes use EXPECT, since ASSERT cannot
    // be used in a function that returns a value.
    Image frame() {
        renderer->renderFrame(*stage);
        Image img = renderer->capture(*stage);
        EXPECT_EQ(img.width, 320);
        EXPECT_EQ(img.height, 240);
        return img;
    }

    static inline std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Stage> stage;
};

TEST_F(RendererTest, RotatedScaledRectangleCoversExactlyItsArea) {
    auto rect = Shape::rectangle(-40, -20, 80, 40, {1, 0, 0, 1});
    rect->setPosition(160.3, 120.6);
    rect->setRotation(30);
    rect->setScaleX(1.5);
    rect->setScaleY(0.8);
    stage->addChild(rect);
    Image img = frame();
    // Taking each pixel back into the rectangle's own coordinates turns the test of a rotated
    // shape into four plain comparisons with its edges.
    Matrix toLocal = rect->globalMatrix().inverted();
    int red = 0, wrong = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Pixels are sampled at their centres, hence the half.
            Point l = toLocal.apply(Point{x + 0.5, y + 0.5});
            // Signed distance to the rectangle's edge in stage pixels (scale 0.8 at least).
            double inside = std::min({l.x + 40, 40 - l.x, l.y + 20, 20 - l.y}) * 0.8;
            Pixel p = at(img, x, y);
            // Pixels within about 1.5 of the edge may be blends, so they are not judged. Scaling
            // by 0.8, the smaller of the two scales, never overstates how far a pixel is from the
            // edge.
            if (inside > 1.5) {
                ++red;
                if (!near(p, {255, 0, 0, 255}, 4)) ++wrong;
            } else if (inside < -1.5 && !near(p, {0, 0, 0, 255}, 4)) {
                ++wrong;
            }
        }
    // Guards against a loop that judged nothing. The full area is 120 x 32 = 3840 pixels; leaving
    // out the edge band trims each side by 1.875 local units, which gives 76.25 x 36.25 x 1.2,
    // about 3300.
    EXPECT_GT(red, 3000);
    EXPECT_EQ(wrong, 0);
}

TEST_F(RendererTest, TexturedShapeCoversItsWholeOutline) {
    auto d = std::make_shared<Shape>(disc(40, {1, 0, 0, 1}));
    d->setPosition(150.5, 110.25);
    d->setRotation(20);
    d->setScale(1.3);
    stage->addChild(d);
    Image img = frame();
    int wrong = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The radius on the stage is 40 * 1.3 = 52, so dist is negative inside the disc and
            // positive outside. The rotation does not change the outline, but it does turn the
            // texture the disc is drawn from.
            double dist = std::hypot(x + 0.5 - 150.5, y + 0.5 - 110.25) - 52;
            Pixel p = at(img, x, y);
            if (dist < -1.5 && !near(p, {255, 0, 0, 255}, 4)) ++wrong;
            if (dist > 1.5 && !near(p, {0, 0, 0, 255}, 4)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// One shape inside one group: the parent values go on the group and the child values on the shape.
// want is the pixel after blending over the black stage, which is why its alpha is 255 even for
// translucent cases.
struct ColorCase {
    const char* name;
    RGBA color;
    ColorTransform parent, child;
    double parentAlpha, childAlpha;
    Pixel want;
};

TEST_F(RendererTest, ColourTransformsMultiplyThenOffsetDownTheTree) {
    ColorTransform none;
    ColorTransform whiteOffset{1, 1, 1, 1, 255, 255, 255, 0};
    ColorTransform half{0.5, 0.5, 0.5, 1, 0, 0, 0, 0};
    ColorTransform greenOffset{1, 1, 1, 1, 0, 255, 0, 0};
    ColorTransform noRed{1, 1, 1, 1, -255, 0, 0, 0};
    ColorTransform grey100{1, 1, 1, 1, 100, 100, 100, 0};
    ColorTransform halfAlpha{1, 1, 1, 0.5, 0, 0, 0, 0};
    const ColorCase cases[] = {
        {"offset 255 turns dark white", {0.2, 0.2, 0.2, 1}, none, whiteOffset, 1, 1, {255, 255, 255, 255}},
        {"multiplier 0.5", {1, 1, 1, 1}, none, half, 1, 1, {128, 128, 128, 255}},
        {"green offset on red", {1, 0, 0, 1}, none, greenOffset, 1, 1, {255, 255, 0, 255}},
        {"negative offset", {1, 1, 1, 1}, none, noRed, 1, 1, {0, 255, 255, 255}},
        {"parent multiplies the child's offset", {0, 0, 0, 1}, half, grey100, 1, 1, {50, 50, 50, 255}},
        {"alpha multiplies down", {1, 1, 1, 1}, none, none, 0.5, 0.5, {64, 64, 64, 255}},
        {"alpha multiplier", {1, 1, 1, 1}, none, halfAlpha, 1, 1, {128, 128, 128, 255}},
    };
    // Rectangles go through the untextured path, discs through textures and silhouettes:
    // a disc drawn with its transforms from its first frame has its silhouette made with
    // its raster; one given them after a frame without, from the disc rastered again.
    enum Kind { Rectangle, Disc, DiscLater };
    for (Kind kind : {Rectangle, Disc, DiscLater}) {
        for (const ColorCase& c : cases) {
            stage->removeChildren();
            auto group = std::make_shared<Container>();
            std::shared_ptr<Shape> s = kind != Rectangle ? std::make_shared<Shape>(disc(40, c.color))
                                                         : Shape::rectangle(-40, -40, 80, 80, c.color);
            s->setPosition(160, 120);
            group->addChild(s);
            stage->addChild(group);
            if (kind == DiscLater) frame();
            group->setColorTransform(c.parent);
            group->setAlpha(c.parentAlpha);
            s->setColorTransform(c.child);
            s->setAlpha(c.childAlpha);
            Image img = frame();
            Pixel p = at(img, 160, 120);
            const char* kinds[] = {" (rectangle)", " (disc)", " (disc, transforms later)"};
            EXPECT_TRUE(near(p, c.want, 3)) << c.name << kinds[kind] << ": " << show(p);
            EXPECT_TRUE(near(at(img, 10, 10), {0, 0, 0, 255}, 0)) << c.name;
        }
    }
}

// An offset given to content whose raster is up: its silhouette is made by a raster
// thread, or waited for from the second frame, without a picture asking for it.
TEST_F(RendererTest, AnOffsetGivenLaterShowsWithinTwoFrames) {
    auto s = std::make_shared<Shape>(disc(40, {1, 0, 0, 1}));
    s->setPosition(160, 120);
    stage->addChild(s);
    settle();
    const size_t before = renderer->textureStats().bytes;
    s->setColorTransform({1, 1, 1, 1, 0, 255, 0, 0});
    int frames = 0;
    while (renderer->textureStats().bytes == before && frames < 3) {
        renderer->renderFrame(*stage);
        ++frames;
    }
    EXPECT_GT(renderer->textureStats().bytes, before) << "no silhouette after " << frames << " frames";
    Pixel p = at(frame(), 160, 120);
    EXPECT_TRUE(near(p, {255, 255, 0, 255}, 3)) << show(p);
}

// White over white must stay white wherever the coverage is partial. If an edge pixel's colour
// were darkened by its coverage and then blended by that coverage again, a grey ring would appear.
// The fractional positions, the scale and the rotation make sure that many pixels are partly
// covered, and the faded disc repeats the check with alpha below 1.
TEST_F(RendererTest, AntialiasedEdgesOverTheSameColourShowNoDarkRing) {
    stage->addChild(Shape::rectangle(0, 0, 320, 240, {1, 1, 1, 1}));
    auto d = std::make_shared<Shape>(disc(30, {1, 1, 1, 1}));
    d->setPosition(150.37, 110.71);
    d->setScale(1.7);
    d->setRotation(17);
    stage->addChild(d);
    auto faded = std::make_shared<Shape>(disc(20, {1, 1, 1, 1}));
    faded->setPosition(270.5, 60.25);
    faded->setAlpha(0.6);
    stage->addChild(faded);
    Image img = frame();
    int darkest = 255;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Pixel p = at(img, x, y);
            darkest = std::min({darkest, p[0], p[1], p[2]});
        }
    EXPECT_GE(darkest, 252);
}

TEST_F(RendererTest, TextDrawsInsideItsBoxAndRedrawsWhenChanged) {
    TextData td;
    td.text = "I";
    td.style.size = 30;
    td.style.width = 200;
    td.style.height = 50;
    auto t = std::make_shared<TextField>(td);
    t->setPosition(60, 90);
    stage->addChild(t);
    // Returns the lit pixels inside the text box and puts the count of those outside in the second
    // argument, which it resets on each call. The box runs from 60 to 260 and from 90 to 140, with
    // two pixels of slack on each side for antialiasing.
    auto litPixels = [&](const Image& img, int& outside) {
        int lit = 0;
        outside = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Pixel p = at(img, x, y);
                if (p[0] + p[1] + p[2] < 60) continue;
                bool inBox = x >= 58 && x < 262 && y >= 88 && y < 142;
                inBox ? ++lit : ++outside;
            }
        return lit;
    };
    int outside = 0;
    int narrow = litPixels(frame(), outside);
    EXPECT_GT(narrow, 20);
    EXPECT_EQ(outside, 0);
    // The same field is changed after it has been drawn, so a stale picture of the old text would
    // fail the width check below. The accented letters take more than one byte each in UTF-8.
    t->setText("Ação WWW");
    int wide = litPixels(frame(), outside);
    EXPECT_GT(wide, narrow * 4);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, ShapesGrownFarBeyondTheirRasterStaySharp) {
    auto d = std::make_shared<Shape>(disc(10, {1, 1, 1, 1}));
    d->setPosition(160, 120);
    stage->addChild(d);
    // Draws the disc at scale 1 first, so that a raster of the small size may already exist when
    // the scale jumps to 10. Stretching that raster would smear the edge over many pixels.
    frame();
    d->setScale(10);
    Image img = frame();
    // Along the middle row the edge of a sharp disc blurs over a pixel or two.
    int blurred = 0;
    for (int x = 0; x < img.width; ++x) {
        int v = at(img, x, 120)[0];
        if (v > 20 && v < 235) ++blurred;
    }
    // The row crosses the edge twice, so this allows about three blended pixels at each crossing.
    EXPECT_LE(blurred, 6);
    // The radius is now 100, so this pixel is still inside, some five pixels short of the edge.
    EXPECT_TRUE(near(at(img, 160 + 95, 120), {255, 255, 255, 255}, 3));
}

TEST_F(RendererTest, DrawToImageUsesTheGivenMatrixOnATransparentBackground) {
    auto group = std::make_shared<Container>();
    group->setPosition(1000, 1000);  // replaced by the matrix
    group->setAlpha(0.1);
    group->addChild(Shape::rectangle(0, 0, 10, 10, {1, 0, 0, 1}));
    auto blue = Shape::rectangle(20, 0, 10, 10, {0, 0, 1, 0.5});
    group->addChild(blue);
    auto hidden = Shape::rectangle(0, 12, 10, 6, {0, 1, 0, 1});
    hidden->setVisible(false);
    group->addChild(hidden);
    auto ring = std::make_shared<Shape>(disc(5, {0, 1, 0, 1}));
    ring->setPosition(30, 15);
    group->addChild(ring);
    stage->addChild(group);

    // The matrix doubles and then shifts by 5, so local x becomes 2x + 5: the red square covers 5
    // to 25, the blue one 45 to 65, and the ring's centre (30, 15) lands on (65, 35). The group's
    // own alpha of 0.1 is left out as well, since red is expected at full alpha.
    Image img = renderer->drawToImage(*group, Matrix{2, 0, 0, 2, 5, 5}, 80, 50);
    ASSERT_EQ(img.width, 80);
    ASSERT_EQ(img.height, 50);
    EXPECT_TRUE(near(at(img, 14, 14), {255, 0, 0, 255}, 2)) << show(at(img, 14, 14));
    // Not premultiplied: half-transparent blue reads as full blue at half alpha.
    EXPECT_TRUE(near(at(img, 55, 14), {0, 0, 255, 128}, 3)) << show(at(img, 55, 14));
    EXPECT_EQ(at(img, 14, 35)[3], 0);  // the hidden child
    EXPECT_TRUE(near(at(img, 65, 35), {0, 255, 0, 255}, 3)) << show(at(img, 65, 35));
    EXPECT_EQ(at(img, 2, 48)[3], 0);
    EXPECT_EQ(at(img, 44, 14)[3], 0);  // between the rectangles
}

// A rounded rectangle with a gradient: drawn from a texture, opaque inside, soft at the
// edges and see-through at the corners.
std::shared_ptr<ShapeData> card(double w, double h, double r) {
    // The outline is centred on the origin and runs clockwise on screen from the top left, each
    // corner being one quadratic curve whose control point is the square corner. With h = 160 and
    // r = 80, as used below, the straight parts of the left and right sides shrink to nothing.
    PathData p;
    double x0 = -w / 2, y0 = -h / 2, x1 = w / 2, y1 = h / 2;
    p.cmds = {{'M', {x0 + r, y0}}, {'L', {x1 - r, y0}}, {'Q', {x1, y0, x1, y0 + r}}, {'L', {x1, y1 - r}},
              {'Q', {x1, y1, x1 - r, y1}}, {'L', {x0 + r, y1}}, {'Q', {x0, y1, x0, y1 - r}}, {'L', {x0, y0 + r}},
              {'Q', {x0, y0, x0 + r, y0}}, {'Z', {}}};
    p.fill.kind = Paint::Kind::Linear;
    p.fill.x1 = x0;
    p.fill.x2 = x1;
    // Both stops have alpha 1, so the inside is opaque although it is painted with a gradient.
    p.fill.stops = {{0, {0.2, 0.6, 0.9, 1}}, {1, {0.9, 0.9, 0.3, 1}}};
    auto d = std::make_shared<ShapeData>();
    d->paths.push_back(p);
    d->bounds = {x0, y0, w, h};
    return d;
}

// Counts pixels in which any channel differs, with no tolerance. Both images must have the same
// size, because b is indexed by the length of a.
int differing(const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (!std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) ++n;
    return n;
}

// A cover placed over a red dot. hidden says whether the dot must leave the picture unchanged;
// textured picks the rounded card instead of the flat rectangle.
struct CoverCase {
    const char* name;
    bool textured;
    double x, y, rotation, scaleX, alpha;
    Point dot;  // a red disc drawn under the cover
    double radius;
    bool hidden;
};

// Whatever an opaque sprite hides is left out; the picture must come out the same as
// without the hidden sprite, and anything that shows at all must still be drawn.
TEST_F(RendererTest, SpritesUnderAnOpaqueCoverAreHiddenAndOnlyThose) {
    // Unturned covers span x 60 to 260 and y 40 to 200. A dot at x 255 with radius 12 therefore
    // sticks out by 7 pixels, and one at y 50.5 by 1.5. The dot at (70, 50) lies within the card's
    // bounds but outside its curved corner, so a test on bounds alone would wrongly drop it.
    const CoverCase cases[] = {
        {"inside a flat cover", false, 160, 120, 0, 1, 1, {160, 120}, 12, true},
        {"poking out of a flat cover", false, 160, 120, 0, 1, 1, {255, 120}, 12, false},
        {"under a translucent cover", false, 160, 120, 0, 1, 0.6, {160, 120}, 12, false},
        {"under a cover at alpha 0.99", true, 160, 120, 0, 1, 0.99, {160, 120}, 12, false},
        {"inside a textured cover", true, 160, 120, 0, 1, 1, {200, 140}, 12, true},
        {"in a see-through corner", true, 160, 120, 0, 1, 1, {70, 50}, 6, false},
        {"a pixel out of a soft edge", true, 160, 120, 0, 1, 1, {160, 50.5}, 12, false},
        {"inside a turned, mirrored cover", true, 150, 125, 25, -1.2, 1, {175, 135}, 12, true},
        {"out of a turned cover's corner", true, 150, 125, 25, -1.2, 1, {255, 70}, 12, false},
    };
    for (const CoverCase& c : cases) {
        stage->removeChildren();
        auto dot = std::make_shared<Shape>(disc(c.radius, {1, 0, 0, 1}));
        dot->setPosition(c.dot.x, c.dot.y);
        stage->addChild(dot);
        auto group = std::make_shared<Container>();
        // The alpha is set on the group, not on the cover, so deciding whether the cover is opaque
        // has to take its parents into account.
        group->setAlpha(c.alpha);
        stage->addChild(group);
        std::shared_ptr<Shape> cover =
            c.textured ? std::make_shared<Shape>(card(200, 160, 80)) : Shape::rectangle(-100, -80, 200, 160, {1, 1, 1, 1});
        cover->setPosition(c.x, c.y);
        cover->setRotation(c.rotation);
        cover->setScaleX(c.scaleX);
        group->addChild(cover);
        Image with = frame();
        dot->setVisible(false);
        Image without = frame();
        // Only the picture is compared: a dot that is skipped and one that is painted over both
        // pass as hidden. The other cases catch a dot dropped while part of it still shows.
        if (c.hidden) EXPECT_EQ(differing(with, without), 0) << c.name;
        else EXPECT_GT(differing(with, without), 0) << c.name;
    }
}

// Two opaque stripes that hide a disc only together (each leaves its far edge out) leave
// it out as well, as the transition's stripes hide the screen under them; a gap between
// them, however narrow, shows it.
TEST_F(RendererTest, SpritesUnderSeveralCoversTogetherAreLeftOutToo) {
    const struct {
        const char* name;
        double rotation;
        double offset;  // of each stripe's centre from the disc's, across the stripes
        bool hidden;
    } cases[] = {
        {"flat stripes overlapping", 0, 18, true},
        {"turned stripes overlapping", 20, 18, true},
        {"flat stripes a pixel apart", 0, 30.5, false},
    };
    const double pi = std::acos(-1.0);
    for (const auto& c : cases) {
        stage->removeChildren();
        auto dot = std::make_shared<Shape>(disc(14, {1, 0, 0, 1}));
        dot->setPosition(160, 120);
        stage->addChild(dot);
        const double nx = -std::sin(c.rotation * pi / 180), ny = std::cos(c.rotation * pi / 180);
        for (int side : {-1, 1}) {
            auto stripe = Shape::rectangle(-200, -30, 400, 60, {1, 1, 1, 1});
            stripe->setPosition(160 + side * c.offset * nx, 120 + side * c.offset * ny);
            stripe->setRotation(c.rotation);
            stage->addChild(stripe);
        }
        // Covers count once drawn from their rasters.
        settle();
        Image with = frame();
        const auto stats = renderer->frameStats();
        dot->setVisible(false);
        Image without = frame();
        EXPECT_EQ(stats.sprites, 3u) << c.name;
        EXPECT_EQ(stats.hidden, c.hidden ? 1u : 0u) << c.name;
        if (c.hidden) EXPECT_EQ(differing(with, without), 0) << c.name;
        else EXPECT_GT(differing(with, without), 0) << c.name;
    }
}

TEST_F(RendererTest, WhatACoverHidShowsAgainWhenItFadesOrMoves) {
    auto under = std::make_shared<Shape>(disc(20, {1, 0, 0, 1}));
    under->setPosition(160, 120);
    stage->addChild(under);
    auto cover = Shape::rectangle(-100, -80, 200, 160, {1, 1, 1, 1});
    cover->setPosition(160, 120);
    stage->addChild(cover);
    // The cover goes opaque, half faded, opaque again and then away, so a decision kept from an
    // earlier frame would show up. At alpha 0.5 white over red gives (255, 128, 128); at x 400 the
    // cover spans 300 to 500 and no longer reaches the probe.
    const struct {
        double alpha, x;
        Pixel want;
    } steps[] = {{1, 160, {255, 255, 255, 255}}, {0.5, 160, {255, 128, 128, 255}},
                 {1, 160, {255, 255, 255, 255}}, {1, 400, {255, 0, 0, 255}}};
    for (const auto& step : steps) {
        cover->setAlpha(step.alpha);
        cover->setX(step.x);
        Pixel p = at(frame(), 160, 120);
        EXPECT_TRUE(near(p, step.want, 2)) << "alpha " << step.alpha << " at x " << step.x << ": " << show(p);
    }
}

// Two uses of one piece of art, the second far larger: its new raster must not take the
// first one's texture away while the frame still needs it.
TEST_F(RendererTest, ArtDrawnAtTwoScalesInOneFrameShowsBoth) {
    auto art = disc(10, {1, 0, 0, 1});
    auto small = std::make_shared<Shape>(art);
    small->setPosition(60, 120);
    stage->addChild(small);
    auto large = std::make_shared<Shape>(art);
    large->setPosition(200, 120);
    large->setScale(6);
    stage->addChild(large);
    // The very first drawing of the art, straight into the image.
    Image img = renderer->capture(*stage);
    EXPECT_TRUE(near(at(img, 60, 120), {255, 0, 0, 255}, 2)) << show(at(img, 60, 120));
    // This pixel is 50 from the large disc's centre, within its radius of 60 but far beyond the
    // unscaled 10, so it is red only if the large size was really drawn.
    EXPECT_TRUE(near(at(img, 250, 120), {255, 0, 0, 255}, 2)) << show(at(img, 250, 120));
}

// Art not drawn for half a second (a screen gone) keeps its textures only within the
// budget, the ones drawn most lately kept; what the frame draws is never let go.
TEST_F(RendererTest, TexturesOfArtNoLongerDrawnAreLetGoPastTheBudget) {
    // The earlier tests' textures would be let go in the middle.
    letEarlierTexturesGo();
    ASSERT_EQ(renderer->textureStats().bytes, 0u);
    Clock::reset();
    Clock::setVirtual(true);
    addLargeDiscs(8);
    auto drawn = framesUntil(120, [](const Renderer::TextureStats& t) { return t.bytes - t.idleBytes > t.budgetBytes; });
    ASSERT_GT(drawn.bytes - drawn.idleBytes, drawn.budgetBytes);
    stage->removeChildren();
    auto small = std::make_shared<Shape>(disc(20, {1, 0, 0, 1}));
    small->setPosition(160, 120);
    stage->addChild(small);
    Image img = frame();
    // Not idle yet: kept whole for a quick return.
    EXPECT_GE(renderer->textureStats().bytes, drawn.bytes - drawn.idleBytes);
    for (int i = 0; i < 31; ++i) Clock::advanceFrame();
    img = frame();
    auto after = renderer->textureStats();
    Clock::setVirtual(false);
    Clock::reset();
    EXPECT_LE(after.idleBytes, after.budgetBytes);
    EXPECT_GT(after.idleBytes, 0u);  // some kept for a quick return
    EXPECT_LT(after.bytes, drawn.bytes);
    EXPECT_TRUE(near(at(img, 160, 120), {255, 0, 0, 255}, 2)) << show(at(img, 160, 120));
}

// Past three budgets of textures (a screen built while the one before still holds its
// own), those no longer drawn go within frames, not after the idle time, down to that mark.
TEST_F(RendererTest, TexturesPastThreeBudgetsGoOnceNotDrawnForTwoFrames) {
    Clock::reset();
    Clock::setVirtual(true);
    addLargeDiscs(16);
    auto drawn = framesUntil(400, [](const Renderer::TextureStats& t) { return t.bytes > 3 * t.budgetBytes + (8u << 20); });
    const size_t highWater = 3 * drawn.budgetBytes;
    ASSERT_GT(drawn.bytes, highWater + (8u << 20));
    stage->removeChildren();
    auto small = std::make_shared<Shape>(disc(20, {1, 0, 0, 1}));
    small->setPosition(160, 120);
    stage->addChild(small);
    // No time passes on the clock: nothing is idle, only undrawn.
    renderer->renderFrame(*stage);
    renderer->renderFrame(*stage);
    EXPECT_GT(renderer->textureStats().bytes, highWater) << "drawn two frames ago: kept";
    Image img = frame();
    auto after = renderer->textureStats();
    Clock::setVirtual(false);
    Clock::reset();
    EXPECT_LE(after.bytes, highWater);
    EXPECT_GT(after.bytes, highWater - (8u << 20)) << "only down to the mark";
    EXPECT_TRUE(near(at(img, 160, 120), {255, 0, 0, 255}, 2)) << show(at(img, 160, 120));
}

// A screen of many large rasters at once: those being made and those waiting for their
// upload stay within the renderer's 8 MB for them, however fast the workers go.
TEST_F(RendererTest, RastersOnTheirWayStayWithinTheirBudget) {
    letEarlierTexturesGo();
    addLargeDiscs(16);
    const size_t each = 4'000'000;  // bytes of a disc's pixels, at the least
    size_t most = 0;
    Renderer::TextureStats t;
    for (int i = 0; i < 100000; ++i) {
        renderer->renderFrame(*stage);
        t = renderer->textureStats();
        most = std::max(most, t.queuedBytes);
        if (t.pending == 0 && t.queuedBytes == 0 && t.bytes >= 16 * each) break;
    }
    EXPECT_GE(t.bytes, 16 * each) << "every disc is up";
    EXPECT_GT(most, each) << "more than one on its way at a time";
    EXPECT_LE(most, 8u << 20);
}

// A raster larger than a frame's share of uploads (half a megapixel) goes up in bands
// over several frames; the art is drawn from its coarse stand-in until the last band is
// up, then from the whole raster, every band in its place.
TEST_F(RendererTest, LargeRasterIsDrawnOnlyOnceAllItsBandsAreUp) {
    letEarlierTexturesGo();
    ASSERT_EQ(renderer->textureStats().bytes, 0u);
    // 400 units of radius at scale 1, rastered with a quarter of headroom: about 1000 x
    // 1000 pixels, so two bands; it covers the whole view, which shows its middle rows.
    // Turned, so rastered whole rather than where it shows.
    auto big = std::make_shared<Shape>(disc(400, {0.2, 0.6, 0.9, 1}));
    big->setPosition(160, 120);
    big->setRotation(45);
    stage->addChild(big);
    const size_t whole = 3u << 20;  // bytes of the full raster's texture, at the least
    renderer->renderFrame(*stage);
    ASSERT_LT(renderer->textureStats().bytes, whole) << "drawn from the coarse stand-in at first";
    // The frame that takes the finished raster uploads its first band only.
    int frames = 0;
    while (renderer->textureStats().pending > 0 && frames++ < 100000) renderer->renderFrame(*stage);
    ASSERT_EQ(renderer->textureStats().pending, 0u);
    // The second band, and with it the whole raster, the next frame. (On a loaded machine
    // a raster asked for again may still be made while the first one's bands go up: then
    // both are up already.)
    if (renderer->textureStats().bytes < whole) renderer->renderFrame(*stage);
    EXPECT_GE(renderer->textureStats().bytes, whole);
    Image img = renderer->capture(*stage);
    for (int y : {2, 60, 120, 180, 237})
        for (int x : {2, 160, 317})
            EXPECT_TRUE(near(at(img, x, y), {51, 153, 230, 255}, 3)) << x << "," << y << " " << show(at(img, x, y));
}

// Art prepared ahead whose raster is made but not yet all up when it first shows is
// drawn from its coarse stand-in until its bands are up, rather than having them all
// made in that frame.
TEST_F(RendererTest, ArtShownWhileItsBandsGoUpIsDrawnFromItsStandIn) {
    letEarlierTexturesGo();
    ASSERT_EQ(renderer->textureStats().bytes, 0u);
    // About 1500 x 1500 pixels: five bands, one a frame.
    auto big = std::make_shared<Shape>(disc(600, {0.2, 0.6, 0.9, 1}));
    big->setPosition(160, 120);
    big->setRotation(45);
    const size_t whole = 8u << 20;
    int frames = 0;
    do {
        stage->drawSoon(big, big->localMatrix());
        renderer->renderFrame(*stage);
    } while (renderer->textureStats().pending > 0 && frames++ < 100000);
    ASSERT_GT(renderer->textureStats().queuedBytes, 0u) << "made, its bands not all up";
    stage->addChild(big);
    renderer->renderFrame(*stage);
    EXPECT_LT(renderer->textureStats().bytes, whole) << "drawn from its stand-in";
    EXPECT_GT(renderer->textureStats().bytes, 0u);
    for (int i = 0; i < 10 && renderer->textureStats().bytes < whole; ++i) renderer->renderFrame(*stage);
    EXPECT_GE(renderer->textureStats().bytes, whole);
    EXPECT_EQ(renderer->textureStats().queuedBytes, 0u);
    Image img = renderer->capture(*stage);
    for (int y : {2, 120, 237})
        for (int x : {2, 160, 317})
            EXPECT_TRUE(near(at(img, x, y), {51, 153, 230, 255}, 3)) << x << "," << y << " " << show(at(img, x, y));
}

// A raster of more pixels than a frame's share is held in bands of rows, each a texture
// of its own: drawn, they meet without a gap or a step, every band with its own rows. The
// art is a disc turned so that the seams run across the view, shaded steeply over a
// stretch of its second band (about 10 levels a row there: a band sampled a row out
// shows).
TEST_F(RendererTest, ARasterHeldInBandsDrawsAsOne) {
    auto art = disc(400, {0, 0, 0, 1});
    Paint& fill = art->paths[0].fill;
    fill.kind = Paint::Kind::Linear;
    fill.x1 = fill.x2 = 0;
    fill.y1 = 30;
    fill.y2 = 50;
    fill.stops = {{0, {0, 0.2, 0.9, 1}}, {1, {1, 0.2, 0.9, 1}}};
    auto big = std::make_shared<Shape>(art);
    big->setPosition(160, 120);
    big->setRotation(45);
    stage->addChild(big);
    Image img = renderer->capture(*stage);
    ASSERT_EQ(img.width, 320);
    const Matrix toArt = Matrix::fromTransform(160, 120, 1, 1, 45).inverted();
    int wrong = 0;
    std::string first;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            Point p = toArt.apply(Point{x + 0.5, y + 0.5});
            Pixel want{static_cast<int>(std::lround(255 * std::clamp((p.y - 30) / 20, 0.0, 1.0))), 51, 230, 255};
            if (!near(at(img, x, y), want, 4) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + " " + show(at(img, x, y)) + " for " + show(want);
        }
    EXPECT_EQ(wrong, 0) << "first at " << first;
    // The raster is more than one frame's share: it was held in bands.
    EXPECT_GT(renderer->textureStats().bytes, 4u * (1u << 19));
}

// Four rectangles of 800 x 600 units, each of its own colour, tiling 1600 x 1200.
std::shared_ptr<ShapeData> quadrants(const std::array<RGBA, 4>& colours) {
    auto d = std::make_shared<ShapeData>();
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 * 800, y = i / 2 * 600;
        PathData p;
        p.cmds = {{'M', {x, y}}, {'L', {x + 800, y}}, {'L', {x + 800, y + 600}}, {'L', {x, y + 600}}, {'Z', {}}};
        p.fill.kind = Paint::Kind::Solid;
        p.fill.color = colours[static_cast<size_t>(i)];
        d->paths.push_back(p);
    }
    d->bounds = {0, 0, 1600, 1200};
    return d;
}

// Part of a raster is the same pixels as the whole raster there, on the same grid.
TEST(RasterClipTest, APartOfARasterHasTheWholeRastersPixels) {
    auto art = disc(100, {0.3, 0.6, 0.9, 0.8});
    const double scale = 1.7;
    Raster whole = rasterShape(*art, scale);
    // Clips inside the art, over its edge, and of the part's own place (as the renderer
    // asks for it again): the last must give back that part exactly.
    Raster part = rasterShape(*art, scale, {-30.2, 10.1, 150, 47.5});
    Raster again = rasterShape(*art, scale, part.mask.local);
    ASSERT_GT(part.mask.width, 0);
    EXPECT_EQ(again.mask.width, part.mask.width);
    EXPECT_EQ(again.mask.height, part.mask.height);
    EXPECT_EQ(again.pixels, part.pixels);
    // The part starts where its clip does, and ends at the raster's own edge (the art's,
    // with a pixel for the anti-aliased edge) on the right.
    EXPECT_LE(part.mask.local.x, -30.2);
    EXPECT_GT(part.mask.local.x, -30.2 - 1 / scale);
    EXPECT_NEAR(part.mask.local.x + part.mask.local.w, whole.mask.local.x + whole.mask.local.w, 1e-9);
    const int dx = static_cast<int>(std::lround((part.mask.local.x - whole.mask.local.x) * scale));
    const int dy = static_cast<int>(std::lround((part.mask.local.y - whole.mask.local.y) * scale));
    int differ = 0;
    for (int y = 0; y < part.mask.height; ++y)
        for (int x = 0; x < part.mask.width; ++x)
            differ += part.pixels[static_cast<size_t>(y * part.mask.width + x)] !=
                      whole.pixels[static_cast<size_t>((y + dy) * whole.mask.width + x + dx)];
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(rasterShape(*art, scale, {500, 500, 10, 10}).mask.width, 0);  // off the art
    // Its size is known before it is made, for each of these and for one colour.
    auto bytes = [](const Raster& r) { return r.pixels.size() * sizeof(std::uint32_t); };
    EXPECT_EQ(rasterShapeBytes(*art, scale, art->bounds), bytes(whole));
    EXPECT_EQ(rasterShapeBytes(*art, scale, {-30.2, 10.1, 150, 47.5}), bytes(part));
    EXPECT_EQ(rasterShapeBytes(*art, scale, part.mask.local), bytes(again));
    EXPECT_EQ(rasterShapeBytes(*art, scale, {500, 500, 10, 10}), 0u);
    auto flat = quadrants({RGBA{1, 0, 0, 1}, RGBA{1, 0, 0, 1}, RGBA{1, 0, 0, 1}, RGBA{1, 0, 0, 1}});
    flat->paths.resize(1);
    flat->bounds = {0, 0, 800, 600};
    EXPECT_EQ(rasterShapeBytes(*flat, scale, flat->bounds), bytes(rasterShape(*flat, scale)));
    EXPECT_EQ(rasterShapeBytes(*flat, scale, flat->bounds), sizeof(std::uint32_t));
}

// Made a band of rows at a time, a raster has the same pixels as made at once: whole,
// of a part, and of one colour.
TEST(RasterClipTest, ARasterMadeInBandsIsTheSameRaster) {
    auto art = disc(100, {0.3, 0.6, 0.9, 0.8});
    auto flat = quadrants({RGBA{1, 0, 0, 1}, RGBA{1, 0, 0, 1}, RGBA{1, 0, 0, 1}, RGBA{1, 0, 0, 1}});
    flat->paths.resize(1);
    flat->bounds = {0, 0, 800, 600};
    const double scale = 1.7;
    struct Case {
        std::shared_ptr<ShapeData> art;
        Rect clip;
        bool banded;
    };
    for (const Case& c : {Case{art, art->bounds, true}, Case{art, {-30.2, 10.1, 150, 47.5}, true},
                          Case{flat, flat->bounds, false}}) {
        SCOPED_TRACE(c.clip.y);
        Raster once = rasterShape(*c.art, scale, c.clip);
        auto steps = rasterShapeInBands(c.art, scale, c.clip, 1000);
        Raster banded;
        int calls = 1;
        while (!steps(banded) && calls < 1000) ++calls;
        EXPECT_EQ(calls > 1, c.banded);
        EXPECT_EQ(banded.uniform, once.uniform);
        EXPECT_EQ(banded.mask.width, once.mask.width);
        EXPECT_EQ(banded.mask.height, once.mask.height);
        EXPECT_EQ(banded.mask.local.y, once.mask.local.y);
        EXPECT_EQ(banded.mask.alpha, once.mask.alpha);
        EXPECT_TRUE(banded.pixels == once.pixels);
    }
}

// Large art standing still is rastered only where it lands on the view; moved to show
// another part, the frame shows that part, and once it rests there its raster is made
// again of that part.
TEST_F(RendererTest, LargeStillArtIsRasteredWhereItShows) {
    letEarlierTexturesGo();
    ASSERT_EQ(renderer->textureStats().bytes, 0u);
    const std::array<RGBA, 4> colours{RGBA{1, 0, 0, 1}, RGBA{0, 1, 0, 1}, RGBA{0, 0, 1, 1}, RGBA{1, 1, 0, 1}};
    auto art = std::make_shared<Shape>(quadrants(colours));
    // The view shows the middle of the art: a corner of each rectangle.
    art->setPosition(-640, -480);
    stage->addChild(art);
    // All of it, with a quarter of headroom, is 2000 x 1500 pixels: 12 MB of texture. The
    // view and its margins are about a tenth of that.
    const size_t whole = 12u << 20;
    // Frames until none has had a raster on its way for long enough to come to rest
    // (half a second of frames) and be looked at again (once a second of frames).
    auto settle = [&] {
        for (int i = 0, quiet = 0; i < 5000 && quiet < 130; ++i) {
            renderer->renderFrame(*stage);
            quiet = renderer->textureStats().pending > 0 ? 0 : quiet + 1;
        }
    };
    settle();
    EXPECT_LT(renderer->textureStats().bytes, whole / 4);
    Image img = renderer->capture(*stage);
    const std::array<std::array<int, 2>, 4> corners{{{{2, 2}}, {{317, 2}}, {{2, 237}}, {{317, 237}}}};
    const std::array<Pixel, 4> want{Pixel{255, 0, 0, 255}, Pixel{0, 255, 0, 255}, Pixel{0, 0, 255, 255},
                                    Pixel{255, 255, 0, 255}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near(at(img, corners[i][0], corners[i][1]), want[i], 2)) << i << " " << show(at(img, corners[i][0], corners[i][1]));
    // Moved by more than the view and its margins: the yellow corner fills the view.
    art->setPosition(-1200, -900);
    renderer->renderFrame(*stage);
    img = renderer->capture(*stage);
    for (auto [x, y] : corners) EXPECT_TRUE(near(at(img, x, y), want[3], 2)) << x << "," << y << " " << show(at(img, x, y));
    settle();
    EXPECT_LT(renderer->textureStats().bytes, whole / 4);
    img = renderer->capture(*stage);
    for (auto [x, y] : corners) EXPECT_TRUE(near(at(img, x, y), want[3], 2)) << x << "," << y << " " << show(at(img, x, y));
}

TEST_F(RendererTest, WritePngRoundTripsThroughCairo) {
    Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 10, 200, 30, 128, 0, 0, 0, 0, 255, 255, 255, 255, 40, 80, 120, 200, 1, 2, 3, 255};
    auto path = tempFile("roundtrip.png");
    ASSERT_TRUE(img.writePng(path.string()));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // cairo reports a failed load through the surface's status rather than a null pointer, so the
    // status is checked before the pixels are read.
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(s), 3);
    ASSERT_EQ(cairo_image_surface_get_height(s), 2);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // cairo keeps each pixel as a native-endian 32-bit word with alpha in the top byte, so
            // shifts work on any byte order. Rows must be stepped by the stride, which may be
            // wider than the pixels.
            std::uint32_t w = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            int a = static_cast<int>(w >> 24);
            const std::uint8_t* want = &img.rgba[static_cast<size_t>(y * 3 + x) * 4];
            EXPECT_EQ(a, want[3]) << x << "," << y;
            // Premultiplying by zero alpha wipes out the colour, so only the alpha can be compared
            // here.
            if (a == 0) continue;
            int got[3] = {static_cast<int>((w >> 16) & 255), static_cast<int>((w >> 8) & 255), static_cast<int>(w & 255)};
            // Dividing by alpha undoes the premultiplication, but not its rounding: 10 at alpha
            // 128 is stored as 5 and comes back as about 9.96. The tolerance covers that loss.
            for (int k = 0; k < 3; ++k)  // cairo holds premultiplied colour
                EXPECT_NEAR(got[k] * 255.0 / a, want[k], 2.5) << x << "," << y << " channel " << k;
        }
    cairo_surface_destroy(s);
    std::filesystem::remove(path);
    // An image with no pixels must be refused rather than written as a broken file.
    EXPECT_FALSE(Image{}.writePng(path.string()));
}

TEST_F(RendererTest, ContactSheetShowsEveryFrameOfAClip) {
    std::string error;
    // The square is 20 wide and moves from x 0 to x 100 over three frames, which gives the clip
    // its 120-unit bounds.
    ASSERT_TRUE(ArtLibrary::instance().loadText(R"({"symbols": [
        {"id": "sheetDot", "type": "shape", "paths": [{"d": "M 0 0 L 20 0 L 20 20 L 0 20 Z", "fill": "#ff0000"}]},
        {"id": "SheetMC", "type": "clip", "frames": 3, "labels": {"go": 2},
         "layers": [{"name": "a", "keys": [
           {"frame": 1, "symbol": "sheetDot", "tween": true, "x": 0},
           {"frame": 3, "symbol": "sheetDot", "x": 100}]}]}
        ]})",
                                                "sheet test", error))
        << error;
    auto path = tempFile("sheet.png");
    ASSERT_TRUE(writeContactSheet(*renderer, "SheetMC", path.string(), error)) << error;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The 120-unit-wide bounds are scaled to 200 pixels.
    EXPECT_GE(w, 200);
    EXPECT_GT(h, 0);
    int red = 0, white = 0;
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (r > 240 && g < 20 && b < 20) ++red;
            if (r > 240 && g > 240 && b > 240) ++white;  // captions
        }
    cairo_surface_destroy(s);
    std::filesystem::remove(path);
    // Each of the three cells shows the 20-unit square at 200/120 pixels per unit.
    EXPECT_GT(red, 3 * 30 * 30);
    EXPECT_GT(white, 30);
    EXPECT_FALSE(writeContactSheet(*renderer, "NoSuchMC", path.string(), error));
    EXPECT_NE(error.find("NoSuchMC"), std::string::npos);
    // The library is shared by the whole process, so the symbols loaded here are removed for the
    // tests that follow.
    ArtLibrary::instance().clear();
}

}  // namespace
