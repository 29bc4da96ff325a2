// The whole process's resident memory after opening every screen once and flinging
// the gallery's strip through all its characters, every frame drawn at 1296x729.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BootedGame.h"
#include "engine/Audio.h"
#include "engine/ProcessMemory.h"
#include "game/screens/Gallery.h"
#include "game/shell/ScreenRegistry.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

void drawn(benchfloor::BootedGame& g, int frames) {
    for (int i = 0; i < frames; ++i) g.app->frame(true);
}

void open(benchfloor::BootedGame& g, const std::string& cls) {
    game::Game::instance->goToScreen(cls);
    for (int i = 0; i < 600 && game::Game::instance->transitionRunning(); ++i) drawn(g, 1);
}

// Flings until the strip has reached its last character and come back to the first.
bool flingThrough(benchfloor::BootedGame& g) {
    auto* gallery = dynamic_cast<game::Gallery*>(game::Game::instance->currentScreen());
    if (!gallery) return false;
    auto& stage = g.app->stage();
    double end = -(static_cast<double>(gallery->thumbs.size()) - 1) * gallery->sepX;
    double dir = -1;
    for (int frame = 0; frame < 5000; ++frame) {
        double x = gallery->strip->getX();
        if (dir < 0 && x <= end + 1) dir = 1;
        else if (dir > 0 && x >= -1) return true;
        if (!gallery->drag && std::abs(gallery->speed) < 40) {
            stage.touchBegin(1, {648 - dir * 200, 600});
            drawn(g, 1);
            stage.touchMove(1, {648 + dir * 200, 600});
            drawn(g, 1);
            stage.touchEnd(1, {648 + dir * 200, 600});
        }
        drawn(g, 1);
    }
    return false;
}

}  // namespace

static void BM_ResidentAfterEveryScreenAndTheWholeStrip(benchmark::State& state) {
    for (auto _ : state) {
        benchfloor::BootedGame g("memory");
        if (!g.error.empty()) {
            state.SkipWithError(g.error.c_str());
            return;
        }
        for (const auto& cls : game::ScreenRegistry::names()) {
            open(g, cls);
            drawn(g, 120);
        }
        open(g, "Gallery");
        if (!flingThrough(g)) {
            state.SkipWithError("the strip did not reach its ends");
            return;
        }
        drawn(g, 60);
        // What the big consumers besides the display hold, for reading the figure.
        state.counters["sound_MB"] = static_cast<double>(eng::Audio::decodedBytes()) / kMB;
        state.counters["resident_MB"] = static_cast<double>(eng::ProcessMemory::residentBytes()) / kMB;
        state.counters["peak_MB"] = static_cast<double>(eng::ProcessMemory::peakResidentBytes()) / kMB;
    }
}
BENCHMARK(BM_ResidentAfterEveryScreenAndTheWholeStrip)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
