// Composite of the busiest match frame at 1296x729: the first frame of a pin, with
// the white flash, the HUD push, the thumb tints and the hit counter, as the game
// draws it (computer against computer, a real boot through the start-up screens).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Game.h"
#include "game/shell/Main.h"
#include "game/shell/Tessal.h"

#include <filesystem>

namespace {

bool pinning(game::Level& level) {
    auto* gp = dynamic_cast<game::GamePlay*>(level._currentState.get());
    return gp && (gp->ls == game::SideState::Pinning || gp->rs == game::SideState::Pinning);
}

}  // namespace

// The game, booted once and frozen on the first frame of a pin.
struct FrozenPin {
    std::string error;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "wrendle-bench-match";
    std::unique_ptr<eng::App> app;

    FrozenPin() {
        auto& lib = eng::ArtLibrary::instance();
        if (!lib.loadFolder(game::assetsDir() + "/art", error) ||
            !game::registerLoops(game::assetsDir() + "/loops.json", error))
            return;
        std::filesystem::remove_all(dir);
        game::Tessal::setDataDir(dir.string());
        eng::Clock::setVirtual(true);
        eng::WindowOptions wo;
        wo.headless = true;
        wo.width = 1296;
        wo.height = 729;
        app = std::make_unique<eng::App>(wo);
        if (!app->init()) {
            error = "no renderer";
            return;
        }
        app->stage().addChild(std::make_shared<game::Main>(*app));
        for (int i = 0; i < 300; ++i) app->frame(false);
        game::Game::instance->goToScreen(
            "Level", {{"p1", {{"skin", 0}, {"ai", true}}}, {"p2", {{"skin", 1}, {"ai", true}}}});
        game::Level* level = nullptr;
        for (int i = 0; i < 60 * 120 && !(level && pinning(*level)); ++i) {
            app->frame(false);
            level = dynamic_cast<game::Level*>(game::Game::instance->currentScreen());
        }
        if (!level || !pinning(*level)) error = "no pin happened";
    }
    ~FrozenPin() {
        if (app) app->stage().removeChildren();
        game::Tessal::resetForTests();
        std::filesystem::remove_all(dir);
    }
};

static void BM_MatchBusiestFrame(benchmark::State& state) {
    static FrozenPin pin;
    if (!pin.error.empty()) {
        state.SkipWithError(pin.error.c_str());
        return;
    }
    using FinishFn = void (*)();
    auto glFinish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    for (int i = 0; i < 3; ++i) pin.app->renderer()->renderFrame(pin.app->stage());
    for (auto _ : state) {
        pin.app->renderer()->renderFrame(pin.app->stage());
        if (glFinish) glFinish();
    }
}
BENCHMARK(BM_MatchBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
