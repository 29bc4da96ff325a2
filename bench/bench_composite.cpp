// Compositing cost of a busy frame at 1296x729 on the GL renderer (offscreen); also
// as floors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "FrameFloor.h"

#include "engine/Renderer.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

namespace {

using namespace eng;

// A blob of `lobes` rounded bumps, outlined, as cartoon art tends to be.
std::shared_ptr<ShapeData> blob(double radius, int lobes, Paint fill, double stroke) {
    auto d = std::make_shared<ShapeData>();
    PathData p;
    // Two outline points per lobe, alternating between the full radius and 0.75 of it. Five lobes
    // give ten points, 36 degrees apart.
    int n = lobes * 2;
    // The end is included on purpose: n is even, so point n falls at the full radius again, back
    // on point 0, and the last curve meets the first before the path closes.
    for (int i = 0; i <= n; ++i) {
        double a = 2 * M_PI * i / n;
        double r = radius * (i % 2 ? 0.75 : 1.0);
        double x = r * std::cos(a), y = r * std::sin(a);
        if (i == 0) {
            p.cmds.push_back({'M', {x, y}});
        } else {
            // The control point lies at the angle halfway between the two ends, just outside the
            // full radius, which makes each side bulge. For i = 1 with five lobes that is 18
            // degrees.
            double am = 2 * M_PI * (i - 0.5) / n;
            double rm = radius * 1.05;
            p.cmds.push_back({'Q', {rm * std::cos(am), rm * std::sin(am), x, y}});
        }
    }
    p.cmds.push_back({'Z', {}});
    p.fill = std::move(fill);
    p.stroke.kind = Paint::Kind::Solid;
    p.stroke.color = {0.17, 0.1, 0.07, 1};
    p.strokeWidth = stroke;
    d->paths.push_back(std::move(p));
    // No control point passes 1.05 radii, so no curve does either; the stroke width is added as
    // margin. Radius 150 with stroke 8 gives m = 165.5, a box 331 wide.
    double m = radius * 1.05 + stroke;
    d->bounds = {-m, -m, 2 * m, 2 * m};
    return d;
}

Paint solid(double r, double g, double b) {
    Paint p;
    p.kind = Paint::Kind::Solid;
    p.color = {r, g, b, 1};
    return p;
}

Paint radial(double radius) {
    Paint p;
    p.kind = Paint::Kind::Radial;
    p.x1 = -radius * 0.3;
    p.y1 = -radius * 0.3;
    p.r = radius * 1.3;
    p.stops = {{0, {1, 0.9, 0.6, 1}}, {1, {0.9, 0.4, 0.1, 1}}};
    return p;
}

// Runs from -radius to radius along y, in the blob's own coordinates, whose origin is its centre.
Paint linear(double radius) {
    Paint p;
    p.kind = Paint::Kind::Linear;
    p.x1 = 0;
    p.y1 = -radius;
    p.x2 = 0;
    p.y2 = radius;
    p.stops = {{0, {0.4, 0.8, 1, 1}}, {1, {0.1, 0.3, 0.7, 1}}};
    return p;
}

struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::vector<DisplayObjectPtr> moving;

    Scene() {
        stage->setSize(1296, 729);
        stage->addChild(Shape::rectangle(0, 0, 1296, 729, {0.95, 0.85, 0.6, 1}));
        std::vector<std::shared_ptr<ShapeData>> art = {
            blob(150, 5, radial(150), 8), blob(90, 7, linear(90), 6), blob(60, 4, solid(0.9, 0.3, 0.3), 5),
            blob(35, 6, radial(35), 4),   blob(20, 3, solid(0.3, 0.7, 0.3), 3), blob(12, 5, linear(12), 2)};
        // Big pieces are few, small ones many: about 150 shapes in all.
        const int counts[] = {8, 14, 24, 34, 36, 34};
        // A fixed seed, so that repeated runs of the program time the same scene. Unsigned
        // overflow wraps by definition, and the result covers 0 to 1 inclusive. Each call moves
        // the sequence on, so an extra one changes the shapes after it.
        unsigned seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 8) & 0xFFFF) / 65535.0;
        };
        // Runs on across the sizes, 0 to 149, so the tinted and moving shapes are spread over all
        // of them.
        int k = 0;
        for (size_t a = 0; a < art.size(); ++a) {
            for (int i = 0; i < counts[a]; ++i, ++k) {
                auto s = std::make_shared<Shape>(art[a]);
                s->setPosition(rnd() * 1296, rnd() * 729);
                s->setRotation(rnd() * 360);
                s->setScale(0.8 + rnd() * 0.6);
                // Offsets go to 30 shapes and the halved `bm` to 22; the multiples of 35 get both.
                if (k % 5 == 0) s->colorTransform().ro = s->colorTransform().go = 120;
                if (k % 7 == 0) s->colorTransform().bm = 0.5;
                stage->addChild(s);
                // Every third shape, 50 in all, turns in step(); the others and the texts stay
                // still.
                if (k % 3 == 0) moving.push_back(s);
            }
        }
        const char* texts[] = {"ROUND 1", "¡Pelea!", "Pontuação: 1234", "Tú ganas", "x2 COMBO"};
        for (int i = 0; i < 5; ++i) {
            TextData td;
            td.text = texts[i];
            td.style.size = 28 + 8 * i;
            td.style.width = 420;
            td.style.height = 70;
            td.style.outline = RGBA{0.17, 0.1, 0.07, 1};
            td.style.outlineWidth = 6;
            auto t = std::make_shared<TextField>(td);
            t->setPosition(80 + 230.0 * i, 60 + 130.0 * i);
            stage->addChild(t);
        }
    }

    void step() {
        for (auto& o : moving) o->setRotation(o->getRotation() + 1.5);
    }
};

void BM_CompositeBusyFrame(benchmark::State& state) {
    WindowOptions opts;
    opts.headless = true;
    opts.width = 1296;
    opts.height = 729;
    auto renderer = createGLRenderer(opts);
    if (!renderer) {
        state.SkipWithError("no GL renderer");
        return;
    }
    Scene scene;
    // Unmeasured frames, so that the work of drawing the scene for the first time stays out of the
    // samples.
    for (int i = 0; i < 30; ++i) {
        scene.step();
        renderer->renderFrame(*scene.stage);
    }
    // The size matches the window and the stage, so that the floor covers as many pixels as the
    // scene.
    benchfloor::FrameLoop loop(state, *renderer, 1296, 729);
    for (auto _ : state)
        loop.frame([&] {
            // Inside the timed call: turning the shapes counts as part of the frame.
            scene.step();
            renderer->renderFrame(*scene.stage);
        });
    loop.report();
}
// Wall time, since CPU time would miss the waits for the driver. The floors are paused out of the
// 3 seconds, so a run lasts longer than that.
BENCHMARK(BM_CompositeBusyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
