// Every frame of a change to each screen at 1296x729, as the game draws them after a
// real boot: the transition, the screen's first frames under its cover and the second
// after it lifts. The first meeting with a screen's art is where frames stutter, so
// each run comes to the screen cold: from another screen, after long enough there for
// the renderer to have let this one's rasters go. Each screen twice: frames back to
// back (the raster threads have only the frames' own time), and frames started at
// 120 Hz, as a display of that rate starts them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BootedGame.h"
#include "app/Screens.h"
#include "game/shell/ScreenRegistry.h"

namespace {

using benchfloor::BootedGame;

BootedGame& booted() {
    static BootedGame g("screen-frames");
    return g;
}

bool settle(BootedGame& g) {
    return g.runUntil([] { return !game::Game::instance->transitionRunning(); }, 600);
}

void screenChange(benchmark::State& state, const std::string& cls, double hz) {
    auto& g = booted();
    if (!g.error.empty()) return state.SkipWithError(g.error.c_str());
    benchfloor::FrameLoop loop(state, *g.app->renderer(), 1296, 729);
    if (hz > 0) loop.pace(hz);
    for (auto _ : state) {
        state.PauseTiming();
        settle(g);
        game::Game::instance->goToScreen(cls == "Menu" ? "Credits" : "Menu");
        settle(g);
        for (int i = 0; i < 240; ++i) g.app->frame(true);
        state.ResumeTiming();
        game::Game::instance->goToScreen(cls);
        for (int i = 0; i < 600 && game::Game::instance->transitionRunning(); ++i)
            loop.frame([&] { g.app->frame(true); });
        for (int i = 0; i < 60; ++i) loop.frame([&] { g.app->frame(true); });
    }
    loop.report();
}

}  // namespace

int main(int argc, char** argv) {
    app::registerScreens();
    for (double hz : {0.0, 120.0})
        for (const auto& cls : game::ScreenRegistry::names())
            benchmark::RegisterBenchmark(((hz > 0 ? "BM_ScreenChangeAt120Hz/" : "BM_ScreenChange/") + cls).c_str(),
                                         [cls, hz](benchmark::State& s) { screenChange(s, cls, hz); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly()
                ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
