// Busiest frames of the gallery and the credits at 1296x729, as the game draws them
// (a real boot, real screens, every frame's logic run): the strip in fast flings back
// and forth across all its characters, and the credits with the performance overlay.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BootedGame.h"
#include "engine/PerformanceOverlay.h"
#include "game/screens/Gallery.h"

namespace {

using benchfloor::BootedGame;
using benchfloor::FrameLoop;

BootedGame& booted() {
    static BootedGame g("gallery-frame");
    return g;
}

bool open(BootedGame& g, const std::string& cls) {
    game::Game::instance->goToScreen(cls);
    return g.runUntil([] { return !game::Game::instance->transitionRunning(); }, 600);
}

}  // namespace

// Flings of the finger, one after another, back and forth over the whole strip; the
// first pass meets every thumbnail for the first time.
static void BM_GalleryFling(benchmark::State& state) {
    auto& g = booted();
    if (!g.error.empty() || !open(g, "Gallery")) {
        state.SkipWithError(g.error.empty() ? "the gallery did not open" : g.error.c_str());
        return;
    }
    auto* gallery = dynamic_cast<game::Gallery*>(game::Game::instance->currentScreen());
    if (!gallery || gallery->thumbs.size() < 80) {
        state.SkipWithError("no gallery with the whole roster");
        return;
    }
    auto& stage = g.app->stage();
    double y = stage.height() * 0.8;
    double dir = -1;  // towards the last character first
    int passes = 0;
    FrameLoop loop(state, *g.app->renderer(), 1296, 729);
    for (auto _ : state) {
        double x = gallery->strip->getX();
        double end = -(static_cast<double>(gallery->thumbs.size()) - 1) * gallery->sepX;
        if ((dir < 0 && x <= end + 1) || (dir > 0 && x >= -1)) {
            dir = -dir;
            ++passes;
        }
        if (!gallery->drag && std::abs(gallery->speed) < 40) {
            // A swipe of 400 pixels in one frame: a fling at the capped speed.
            stage.touchBegin(1, {648 - dir * 200, y});
            g.run(1);
            stage.touchMove(1, {648 + dir * 200, y});
            g.run(1);
            stage.touchEnd(1, {648 + dir * 200, y});
        }
        loop.frame([&] { g.app->frame(true); });
    }
    state.counters["passes"] = passes;
    loop.report();
}
BENCHMARK(BM_GalleryFling)->Unit(benchmark::kMillisecond)->Iterations(1200)->Repetitions(3)->ReportAggregatesOnly();

static void BM_CreditsWithOverlay(benchmark::State& state) {
    auto& g = booted();
    if (!g.error.empty() || !open(g, "Credits")) {
        state.SkipWithError(g.error.empty() ? "the credits did not open" : g.error.c_str());
        return;
    }
    eng::PerformanceOverlay::Options opts;
    opts.width = 70;
    opts.scale = 2.5;
    auto overlay = std::make_shared<eng::PerformanceOverlay>(opts);
    g.app->stage().addChild(overlay);
    for (int i = 0; i < 60; ++i) g.app->frame(true);
    FrameLoop loop(state, *g.app->renderer(), 1296, 729);
    for (auto _ : state) loop.frame([&] { g.app->frame(true); });
    loop.report();
    g.app->stage().removeChild(overlay.get());
}
BENCHMARK(BM_CreditsWithOverlay)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly();

BENCHMARK_MAIN();
