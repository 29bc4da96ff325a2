// The exchange without drawing, both sides played by the computer: one match update
// in the exchange, and a whole match of two or three rounds on the virtual clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/presentation/Efecto.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Tessal.h"

namespace {

class Finish : public game::State {};

// The store of the run, in a folder of its own that goes at exit.
struct BenchStore {
    std::string dir;
    ~BenchStore() {
        std::error_code ignored;  // a leftover temporary folder is harmless
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
};
BenchStore benchStore;

bool prepare(std::string& err) {
    static bool done = false, ok = false;
    if (done) return ok;
    done = true;
    auto& lib = eng::ArtLibrary::instance();
    ok = lib.loadFolder(game::assetsDir() + "/art", err) &&
         game::registerLoops(game::assetsDir() + "/loops.json", err);
    if (ok && !lib.has("LevelMC")) {
        err = "the art has no LevelMC";
        ok = false;
    }
    game::registerFrameScripts();
    std::string dir = (std::filesystem::temp_directory_path() / "wrendle-bench-exchange-XXXXXX").string();
    if (ok && !mkdtemp(dir.data())) {
        err = "no temporary folder";
        ok = false;
    }
    if (ok) {
        benchStore.dir = dir;
        game::Tessal::setDataDir(dir);
        game::Tessal::getInstance().setStoreName("wrendle");
    }
    eng::Clock::setVirtual(true);
    return ok;
}

const nlohmann::json COMPUTERS = {{"p1", {{"skin", 0}, {"ai", true}}}, {"p2", {{"skin", 1}, {"ai", true}}}};

struct Match {
    std::shared_ptr<eng::Stage> stage = std::make_shared<eng::Stage>();
    std::shared_ptr<game::Level> level;

    // exchangeOnly: the round starts in the exchange and ends at its knock-out.
    explicit Match(bool exchangeOnly) {
        level = std::make_shared<game::Level>(COMPUTERS);
        if (exchangeOnly) {
            level->_states.clear();
            level->_states.push_back(std::make_shared<game::GamePlay>());
            level->_states.push_back(std::make_shared<Finish>());
        }
        stage->addChild(level);
        level->init();
    }
    ~Match() {
        level->destroy();
        level->removeFromParent();
        eng::Tween::clearAll();
        eng::Timer::clearAll();
    }
    bool inExchange() const { return dynamic_cast<game::GamePlay*>(level->_currentState.get()) != nullptr; }
    // The application's frame, without drawing; the root's per-frame step is the
    // match's update and then the effects.
    void frame() {
        eng::Clock::advanceFrame();
        eng::Timer::updateAll();
        stage->advanceTimeline();
        stage->enterFrame.emit();
        eng::Tween::updateAll();
    }
    eng::Subscription root = stage->enterFrame.connect([this] {
        level->update();
        game::Efecto::update();
    });
};

void BM_ExchangeFrame(benchmark::State& state) {
    std::string err;
    if (!prepare(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::Random::seed(11);
    auto match = std::make_unique<Match>(true);
    for (auto _ : state) {
        if (!match->inExchange()) {
            match.reset();
            match = std::make_unique<Match>(true);
        }
        // The whole display frame runs; only the match's update is timed.
        eng::Clock::advanceFrame();
        eng::Timer::updateAll();
        match->stage->advanceTimeline();
        const auto start = std::chrono::steady_clock::now();
        match->level->update();
        const auto end = std::chrono::steady_clock::now();
        game::Efecto::update();
        eng::Tween::updateAll();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ExchangeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

// The same frame with everything a display frame runs except drawing: clip timelines,
// timers, effects and tweens.
void BM_ExchangeDisplayFrame(benchmark::State& state) {
    std::string err;
    if (!prepare(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::Random::seed(12);
    auto match = std::make_unique<Match>(true);
    for (auto _ : state) {
        if (!match->inExchange()) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<Match>(true);
            state.ResumeTiming();
        }
        match->frame();
    }
}
BENCHMARK(BM_ExchangeDisplayFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

// A whole match until the deciding round's pose, round intros and finishes included.
void BM_ComputerMatch(benchmark::State& state) {
    std::string err;
    if (!prepare(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::uint64_t seed = 100;
    double frames = 0, matches = 0, wallSeconds = 0;
    for (auto _ : state) {
        eng::Random::seed(seed++);
        const auto start = std::chrono::steady_clock::now();
        Match match(false);
        game::Level& level = *match.level;
        int n = 0;
        // Ends at the pose of the deciding round, which calls endMatch.
        while (n < 60 * 60 * 20 &&
               !((level.cantLeft >= 2 || level.cantRight >= 2) && level._currentState->allowPause)) {
            match.frame();
            ++n;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += n;
        matches += 1;
        benchmark::DoNotOptimize(level.cantLeft);
    }
    state.counters["frames_per_match"] = frames / matches;
    state.counters["match_game_s"] = frames / matches / 60.0;
    state.counters["times_real_time"] = frames / 60.0 / wallSeconds;
}
BENCHMARK(BM_ComputerMatch)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
