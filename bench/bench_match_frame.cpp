// Composites of the busiest match frames at 1296x729, as the game draws them
// (computer against computer, a real boot through the start-up screens), also as
// floors: the first frame of a pin, with the white flash, the HUD push, the thumb
// tints and the hit counter; and the frame halfway through the flash's fade, when the
// whole match shows through it.
#include <benchmark/benchmark.h>

#include "BootedGame.h"
#include "game/levels/states/GamePlay.h"

namespace {

bool pinning(game::Level* level) {
    auto* gp = level ? dynamic_cast<game::GamePlay*>(level->_currentState.get()) : nullptr;
    return gp && (gp->ls == game::SideState::Pinning || gp->rs == game::SideState::Pinning);
}

// The game, booted once and frozen on the first frame of a pin.
benchfloor::BootedGame& frozenPin() {
    static benchfloor::BootedGame game("match");
    static const bool started = [] {
        if (!game.error.empty()) return false;
        game::Game::instance->goToScreen(
            "Level", {{"p1", {{"skin", 0}, {"ai", true}}}, {"p2", {{"skin", 1}, {"ai", true}}}});
        if (!game.runUntil([] { return pinning(game.level()); })) game.error = "no pin happened";
        return true;
    }();
    (void)started;
    return game;
}

void BM_MatchBusiestFrame(benchmark::State& state) {
    auto& game = frozenPin();
    game.measure(state, game.error);
}
BENCHMARK(BM_MatchBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

// The flash fades over 0.3 s, 18 frames: frozen on the 9th.
void BM_MatchFlashFading(benchmark::State& state) {
    auto& game = frozenPin();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    static const bool faded = [&game] {
        game.run(9);
        return true;
    }();
    (void)faded;
    game.measure(state);
}
BENCHMARK(BM_MatchFlashFading)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
