// logEvent on the display thread, with the local tracker writing its log behind it.
// Goal: median 5 us or less.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/LocalAnalyticsTracker.h"
#include "game/services/Analytics.h"

static void BM_LogEvent(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "wrendle-bench-analytics";
    std::filesystem::remove_all(dir);
    eng::LocalAnalyticsTracker::Options o;
    o.dir = dir.string();
    o.trackingId = "bench-tracking";
    auto tracker = std::make_shared<eng::LocalAnalyticsTracker>(o);
    auto& a = game::Analytics::getInstance();
    a.setTracker(tracker);
    int i = 0;
    for (auto _ : state) {
        a.logEvent("BuyCharacter", "Gallery", "Thumbelina", 1);
        // The kept record is the harness's; emptied now and then so it stays small.
        if (++i % 1024 == 0) a.takeEvents();
    }
    tracker->flush();
    a.setTracker(nullptr);
    a.takeEvents();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogEvent)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

BENCHMARK_MAIN();
