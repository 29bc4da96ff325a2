// Busiest frames of the tournament at 1296x729, as the game draws them (a real boot,
// real screens): the bracket's intro with all fourteen portraits dressed, and the
// set-up with all eight slots filled. Both in floors: one full-screen opaque sprite
// drawn by the same renderer, each frame's draws taken in turn with the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BootedGame.h"
#include "FrameFloor.h"
#include "game/screens/CreateTournament.h"
#include "game/screens/TableTournament.h"
#include "game/tournament/Tournament.h"

namespace {

using benchfloor::BootedGame;

BootedGame& booted() {
    static BootedGame g("tournament-frame");
    return g;
}

bool open(BootedGame& g, const std::string& cls, nlohmann::json params = nullptr) {
    game::Game::instance->goToScreen(cls, std::move(params));
    return g.runUntil([] { return !game::Game::instance->transitionRunning(); }, 600);
}

// Fourteen participants: every seat but the champion's taken, the final next.
nlohmann::json fullBracket() {
    nlohmann::json players = nlohmann::json::array();
    const int ids[] = {0, 1, 2, 12, 22, 23, 25, 26};
    for (int i = 0; i < 8; ++i)
        players.push_back({{"skin", ids[i]}, {"name", "Player " + std::to_string(i)}, {"ai", i % 2 == 0}});
    game::Tournament t = game::Tournament::fromJson({{"players", players}});
    while (t.players.size() < game::Tournament::FINISHED - 1) t.decide(t.players.size() % 2 == 0);
    return t.toJson();
}

}  // namespace

// Every fifth frame of the intro held still and drawn against the floor; the busiest
// in floors, and its time (`frame_ms`) beside its floor's (`floor_ms`). Rasters are made by the unmeasured draws, so this is the
// drawing of each frame alone.
static void BM_BracketIntro(benchmark::State& state) {
    auto& g = booted();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    open(g, "TableTournament", fullBracket());
    auto* table = dynamic_cast<game::TableTournament*>(game::Game::instance->currentScreen());
    if (!table) {
        state.SkipWithError("no bracket");
        return;
    }
    benchfloor::FrameLoop loop(state, *g.app->renderer(), 1296, 729);
    double busiest = 0;
    int busiestFrame = 0;
    for (auto _ : state) {
        for (int f = 1; f <= game::TableTournament::INTRO_HOLD; f += 5) {
            table->_asset->gotoAndStop(f);
            double floors = loop.floorsOf(g.app->stage(), 20);
            if (floors > busiest) {
                busiest = floors;
                busiestFrame = f;
            }
        }
        // The busiest frame's own time, beside its floor's.
        table->_asset->gotoAndStop(busiestFrame);
        for (int i = 0; i < 60; ++i) loop.frame([&] { g.app->renderer()->renderFrame(g.app->stage()); });
    }
    loop.report();
    state.counters["busiest_floors"] = busiest;
    state.counters["busiest_frame"] = busiestFrame;
}
BENCHMARK(BM_BracketIntro)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

// The set-up with its eight slots filled: at rest, and the busiest frame of the editor's
// swing when a slot is selected, each held still and drawn against the floor; the time
// at rest is `frame_ms`.
static void BM_SetupEightSlots(benchmark::State& state) {
    auto& g = booted();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    open(g, "CreateTournament");
    auto* setup = dynamic_cast<game::CreateTournament*>(game::Game::instance->currentScreen());
    if (!setup) {
        state.SkipWithError("no set-up");
        return;
    }
    for (int i = 0; i < game::CreateTournament::SLOTS - 1; ++i) setup->addOther();
    g.run(60);
    benchfloor::FrameLoop loop(state, *g.app->renderer(), 1296, 729);
    double rest = 0, swing = 0;
    int k = 0;
    for (auto _ : state) {
        rest = std::max(rest, loop.floorsOf(g.app->stage(), 60));
        setup->updateSelection(k++ % game::CreateTournament::SLOTS);
        // The swing lasts 0.3 s: 18 frames.
        for (int f = 0; f < 20; ++f) {
            g.run(1);
            swing = std::max(swing, loop.floorsOf(g.app->stage(), 30));
        }
        // The time at rest, beside its floor's.
        for (int i = 0; i < 30; ++i) loop.frame([&] { g.app->renderer()->renderFrame(g.app->stage()); });
    }
    loop.report();
    state.counters["rest_floors"] = rest;
    state.counters["busiest_floors"] = std::max(rest, swing);
}
BENCHMARK(BM_SetupEightSlots)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3)->ReportAggregatesOnly();

BENCHMARK_MAIN();
