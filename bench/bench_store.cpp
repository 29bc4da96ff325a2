// A durable write of one integer through the game's store facade.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/shell/Tessal.h"

// The value grows with each pass, starting at 1, so no write repeats what is already stored. The
// store is reset before its folder is removed, and the folder is emptied first in case an earlier
// run left one.
static void BM_SaveInteger(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "wrendle-bench-store";
    std::filesystem::remove_all(dir);
    game::Tessal::setDataDir(dir.string());
    game::Tessal::resetForTests();
    auto& t = game::Tessal::getInstance();
    t.setStoreName("wrendle");
    std::int64_t i = 0;
    for (auto _ : state) t.saveSO("rings", ++i);
    game::Tessal::resetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveInteger)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
