// The mini-games against their speed targets, at 1296x729 on the game's GL renderer:
// the bird's pixel-exact overlap test against a tube pair (every frame of the flapping
// game), the flapping game's frame with the most tubes on screen, and the pen
// challenge's record moment, both also as floors.
#include <benchmark/benchmark.h>

#include "BootedGame.h"
#include "engine/Raster.h"
#include "game/screens/Flappy.h"
#include "game/screens/PenChallenge.h"

namespace {

benchfloor::BootedGame& booted() {
    static benchfloor::BootedGame game("minigames");
    return game;
}

template <class S>
S* open(const char* cls) {
    auto& b = booted();
    game::Game::instance->goToScreen(cls);
    b.run(120);
    return dynamic_cast<S*>(game::Game::instance->currentScreen());
}

// Flaps whenever the bird sinks below the gap of the first pair not yet behind it.
void pilot(game::FlappyGameLogic& logic) {
    double target = 0;
    for (auto& o : logic.obstacles)
        if (o->getX() + o->width() / 2 > logic.bird->getX() - 25) {
            target = o->getY();
            break;
        }
    if (logic.bird->getY() > target + 12 && logic.vspeed > 0) logic.flap();
}

// The bird against a cap whose box reaches `depth` units into the bird's box at its
// bottom-right corner: every pixel the boxes share is tested. At 4 units only the
// bird's transparent corner is reached (a miss); at 14 its body is (a hit).
void BM_BirdTubeOverlap(benchmark::State& state) {
    if (!booted().error.empty()) return state.SkipWithError(booted().error.c_str());
    static game::Flappy* flappy = open<game::Flappy>("Flappy");
    if (!flappy) return state.SkipWithError("no Flappy screen");
    auto& logic = *flappy->_logic;
    auto pipe = std::make_shared<game::Pipe>(0.0);
    logic.addChild(pipe);
    eng::Rect bird = logic.bird->getBounds(&logic);
    eng::Rect cap = pipe->_asset->getDescendant("left.capBottom")->getBounds(pipe.get());
    double depth = static_cast<double>(state.range(0));
    pipe->setPosition(bird.x + bird.w - depth - cap.x, bird.y + bird.h - depth - cap.y);
    bool hit = false;
    for (auto _ : state) {
        hit = eng::pixelOverlap(*logic.bird, *pipe);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(hit ? "hit" : "miss");
    logic.removeChild(pipe.get());
}
BENCHMARK(BM_BirdTubeOverlap)->Arg(4)->Arg(14)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

void BM_FlappyMostTubesFrame(benchmark::State& state) {
    if (!booted().error.empty()) return state.SkipWithError(booted().error.c_str());
    static const bool ready = [] {
        auto* flappy = open<game::Flappy>("Flappy");
        if (!flappy) return false;
        auto& logic = *flappy->_logic;
        logic.flap();
        booted().runUntil([&logic] {
            pilot(logic);
            return logic.obstacles.size() == 3 || logic.loose;
        });
        return logic.obstacles.size() == 3 && !logic.loose;
    }();
    if (!ready) return state.SkipWithError("no frame with three tube pairs");
    booted().measure(state);
}
BENCHMARK(BM_FlappyMostTubesFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

void BM_PenRecordFrame(benchmark::State& state) {
    if (!booted().error.empty()) return state.SkipWithError(booted().error.c_str());
    static const bool ready = [] {
        auto* pen = open<game::PenChallenge>("PenChallenge");
        if (!pen) return false;
        for (int i = 0; i < pen->countTop; ++i) {
            pen->hitBegin();
            booted().run(1);
            pen->hitEnd();
            booted().run(1);
        }
        // The record sign, the breaking click and the last hit count all showing.
        booted().run(8);
        return pen->finished;
    }();
    if (!ready) return state.SkipWithError("the run did not finish");
    booted().measure(state);
}
BENCHMARK(BM_PenRecordFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
