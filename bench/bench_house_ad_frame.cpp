// Composite of a frame with the house ad over a running match at 1296x729 on the GL
// renderer (offscreen, software GL), also as floors. Goal: 4 ms or less.
#include <benchmark/benchmark.h>

#include "BootedGame.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAd.h"

namespace {

// A computer-against-computer match running, the house ad on top.
std::string toAdOverMatch(benchfloor::BootedGame& b) {
    game::Game::instance->goToScreen("Level", {{"p1", {{"skin", 0}, {"ai", true}}}, {"p2", {{"skin", 1}, {"ai", true}}}});
    b.run(60 * 6);
    if (!b.level()) return "no match";
    game::AdManager::getInstance().showFullScreenAd();
    b.run(30);
    return game::HouseAd::showing() ? "" : "no house ad";
}

void BM_HouseAdOverMatch(benchmark::State& state) {
    static benchfloor::BootedGame b("house-ad");
    static const std::string error = b.error.empty() ? toAdOverMatch(b) : b.error;
    b.measure(state, error);
}
BENCHMARK(BM_HouseAdOverMatch)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
