// The whole process's resident memory after opening every screen once and flinging
// the gallery's strip through all its characters, every frame drawn at 1296x729; and
// the game's own share of it, above the floor: a process of this program with the same
// renderer, window size and audio device that draws one full-screen texture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BootedGame.h"
#include "engine/Audio.h"
#include "engine/ProcessMemory.h"
#include "game/screens/Gallery.h"
#include "game/shell/ScreenRegistry.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// The most texture bytes held after any frame of the tour.
std::size_t texturePeak = 0;
// The most bytes of finished rasters waiting for their upload after any frame.
std::size_t queuedPeak = 0;

void drawn(benchfloor::BootedGame& g, int frames) {
    for (int i = 0; i < frames; ++i) {
        g.app->frame(true);
        if (auto* r = g.app->renderer()) {
            auto t = r->textureStats();
            texturePeak = std::max(texturePeak, t.bytes);
            queuedPeak = std::max(queuedPeak, t.queuedBytes);
        }
    }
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

// The floor, run as a process of its own: resident and peak bytes after its frames, as
// one line on standard output.
int runFloor() {
    eng::Clock::setVirtual(true);
    eng::WindowOptions wo;
    wo.headless = true;
    wo.width = 1296;
    wo.height = 729;
    eng::App app(wo);
    if (!app.init()) return 1;
    app.stage().addChild(benchfloor::floorStage(1296, 729));
    for (int i = 0; i < 300; ++i) app.frame(true);
    std::printf("%zu %zu\n", eng::ProcessMemory::residentBytes(), eng::ProcessMemory::peakResidentBytes());
    return 0;
}

struct Floor {
    double residentMB = 0, peakMB = 0;
};

// The floor process's figures; zero when it could not be run.
Floor measureFloor() {
    Floor f;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return f;
    std::FILE* p = popen(("'" + self.string() + "' --floor").c_str(), "r");
    if (!p) return f;
    std::size_t resident = 0, peak = 0;
    if (std::fscanf(p, "%zu %zu", &resident, &peak) == 2) f = {resident / kMB, peak / kMB};
    pclose(p);
    return f;
}

}  // namespace

static void BM_ResidentAfterEveryScreenAndTheWholeStrip(benchmark::State& state) {
    for (auto _ : state) {
        Floor floor = measureFloor();
        if (floor.residentMB <= 0) {
            state.SkipWithError("the floor process did not run");
            return;
        }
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
        if (auto* r = g.app->renderer()) {
            auto t = r->textureStats();
            state.counters["texture_MB"] = static_cast<double>(t.bytes) / kMB;
            state.counters["texture_idle_MB"] = static_cast<double>(t.idleBytes) / kMB;
            state.counters["texture_peak_MB"] = static_cast<double>(texturePeak) / kMB;
            state.counters["upload_queue_peak_MB"] = static_cast<double>(queuedPeak) / kMB;
        }
        double resident = static_cast<double>(eng::ProcessMemory::residentBytes()) / kMB;
        double peak = static_cast<double>(eng::ProcessMemory::peakResidentBytes()) / kMB;
        state.counters["resident_MB"] = resident;
        state.counters["peak_MB"] = peak;
        state.counters["floor_MB"] = floor.residentMB;
        state.counters["above_floor_MB"] = resident - floor.residentMB;
        state.counters["peak_above_floor_MB"] = peak - floor.peakMB;
    }
}
BENCHMARK(BM_ResidentAfterEveryScreenAndTheWholeStrip)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--floor") == 0) return runFloor();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
