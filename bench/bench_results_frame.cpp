// Composites at 1296x729 of the end of a match and of the statistics screen, as the
// game draws them after a real boot, also as floors: the results panel of a person's
// win over the computer, frozen on the first frame its ring counter counts up; and
// the statistics screen at rest.
#include <benchmark/benchmark.h>

#include "BootedGame.h"
#include "engine/TextField.h"
#include "game/levels/states/GamePlay.h"

namespace {

benchfloor::BootedGame& booted() {
    static benchfloor::BootedGame game("results");
    return game;
}

// The person on the left knocks the computer out twice; the panel slides in, then pays.
std::string toCountingPanel(benchfloor::BootedGame& b) {
    game::Game::instance->goToScreen("Level", {{"p1", {{"skin", 0}}}, {"p2", {{"skin", 1}, {"ai", true}}}});
    for (int round = 0; round < 2; ++round) {
        if (!b.runUntil([&] { return b.level() && dynamic_cast<game::GamePlay*>(b.level()->_currentState.get()); }))
            return "no exchange started";
        b.level()->addDamage(false, game::Level::HEALTH_START_R);
        b.run(1);
    }
    if (!b.runUntil([&] { return b.level() && b.level()->fightRes; })) return "no results panel";
    auto amount = b.level()->fightRes->get<eng::TextField>("ringsCounter.ringsAmount");
    if (!amount) return "no ring counter";
    std::string before = amount->getText();
    if (!b.runUntil([&] { return amount->getText() != before; })) return "the counter never counted";
    return "";
}

void BM_ResultsPanelCounting(benchmark::State& state) {
    auto& b = booted();
    static const std::string error = b.error.empty() ? toCountingPanel(b) : b.error;
    b.measure(state, error);
}
BENCHMARK(BM_ResultsPanelCounting)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

void BM_StatsScreen(benchmark::State& state) {
    auto& b = booted();
    static const std::string error = [&b]() -> std::string {
        if (!b.error.empty()) return b.error;
        game::Game::instance->goToScreen("StatsScreen");
        b.run(120);
        auto* screen = game::Game::instance->currentScreen();
        return screen && screen->className() == "StatsScreen" ? "" : "no statistics screen";
    }();
    b.measure(state, error);
}
BENCHMARK(BM_StatsScreen)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
