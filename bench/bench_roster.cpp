// Building the roster (the first getInstance) and buying a character with its rebuild.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/progress/RingManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace {

// A store of its own, named as the game names it, holding the default unlocked list.
class BenchStore {
public:
    // The order matters: the folder is emptied and set before the store is reopened and named, and
    // the roster is reset last, so that it is built over this store and not an earlier one.
    BenchStore() : dir_(std::filesystem::temp_directory_path() / "wrendle-bench-roster") {
        std::filesystem::remove_all(dir_);
        game::Tessal::setDataDir(dir_.string());
        game::Tessal::resetForTests();
        game::Tessal::getInstance().setStoreName("wrendle");
        game::SkinManager::resetForTests();
        game::SkinManager::getInstance();
    }
    // Both singletons are dropped before the folder is deleted, so neither outlives the store it
    // was built on.
    ~BenchStore() {
        game::SkinManager::resetForTests();
        game::Tessal::resetForTests();
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace

// The reset sits inside the timed loop, so its cost is part of the result; without it only the
// first pass would build anything.
static void BM_BuildRoster(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) {
        game::SkinManager::resetForTests();
        benchmark::DoNotOptimize(&game::SkinManager::getInstance());
    }
}
BENCHMARK(BM_BuildRoster)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

static void BM_BuySkin(benchmark::State& state) {
    BenchStore store;
    auto& tessal = game::Tessal::getInstance();
    auto& skins = game::SkinManager::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // A purchase changes both values, so each pass puts back the starting list and exactly one
        // price in rings, outside the timing.
        tessal.saveSO("skins", std::string("[0,1]"));
        tessal.saveSO("rings", std::int64_t{game::SkinManager::flatCost});
        state.ResumeTiming();
        benchmark::DoNotOptimize(skins.buySkin(2));
    }
}
BENCHMARK(BM_BuySkin)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
