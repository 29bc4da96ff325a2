// Starting a sound effect on the display thread, and the memory that every decoded
// sound asset takes. Mixes into SDL's dummy device unless another is chosen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Sound.h"
#include "game/presentation/SFX.h"
#include "game/shell/Assets.h"

namespace {

bool openDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!eng::Audio::open()) return false;
    eng::Audio::setSoundFolder(game::assetsDir() + "/sounds");
    return true;
}

std::vector<std::string> allAssets() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(game::assetsDir() + "/sounds"))
        if (e.path().extension() == ".ogg") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// One call as a hit makes it; the median and the 99th percentile of single calls.
static void BM_StartEffect(benchmark::State& state) {
    if (!openDevice()) {
        state.SkipWithError("no audio device");
        return;
    }
    std::vector<std::string> assets;
    for (auto& [name, asset] : game::SFX::soundsStrings()) assets.push_back(asset);
    for (auto& a : assets) eng::Audio::sound(a);
    game::SFX::muteSFX = false;
    std::vector<double> us;
    us.reserve(1 << 16);
    int n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game::SFX::playSound(n % 2 ? "SFX_hit1" : "SFX_hit2");
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        // A match has a handful of effects sounding at once, not thousands.
        if (++n % 8 == 0) {
            state.PauseTiming();
            eng::Audio::stopAll();
            state.ResumeTiming();
        }
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
    }
    eng::Audio::stopAll();
    eng::Audio::close();
}
BENCHMARK(BM_StartEffect)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// Decodes every asset under assets/sounds into the device's format.
static void BM_DecodeEverySound(benchmark::State& state) {
    if (!openDevice()) {
        state.SkipWithError("no audio device");
        return;
    }
    auto names = allAssets();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Audio::resetForTests();
        state.ResumeTiming();
        for (auto& n : names) eng::Audio::sound(n);
        bytes = eng::Audio::decodedBytes();
    }
    state.counters["assets"] = static_cast<double>(names.size());
    state.counters["decoded_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    eng::Audio::resetForTests();
    eng::Audio::close();
}
BENCHMARK(BM_DecodeEverySound)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
