// The whole game booted headless at 1296x729 through its start-up screens, on a data
// folder of its own, for the benchmarks of frames that only a real run reaches.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrameFloor.h"
#include "app/Screens.h"
#include "app/Services.h"
#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "game/levels/Level.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Game.h"
#include "game/shell/Main.h"
#include "game/shell/Tessal.h"

namespace benchfloor {

// One per program: a second App would fight the first over the window.
class BootedGame {
public:
    std::string error;  // empty when the game runs
    std::unique_ptr<eng::App> app;

    explicit BootedGame(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / ("wrendle-bench-" + tag)) {
        auto& lib = eng::ArtLibrary::instance();
        if (!lib.loadFolder(game::assetsDir() + "/art", error) ||
            !game::registerLoops(game::assetsDir() + "/loops.json", error))
            return;
        std::filesystem::remove_all(dir_);
        game::Tessal::setDataDir(dir_.string());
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
        app::registerScreens();
        app::registerServices();
        app->stage().addChild(std::make_shared<game::Main>(*app));
        run(300);
    }
    ~BootedGame() {
        if (app) app->stage().removeChildren();
        game::Tessal::resetForTests();
        std::filesystem::remove_all(dir_);
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) app->frame(false);
    }
    // Frames until `done` holds, at most `limit`; whether it came to hold.
    template <class F>
    bool runUntil(F done, int limit = 60 * 120) {
        for (int i = 0; i < limit && !done(); ++i) app->frame(false);
        return done();
    }
    game::Level* level() const { return dynamic_cast<game::Level*>(game::Game::instance->currentScreen()); }

    // Times the frame as it stands, frozen, against the floor.
    void measure(benchmark::State& state) {
        auto& renderer = *app->renderer();
        for (int i = 0; i < 3; ++i) renderer.renderFrame(app->stage());
        FrameLoop loop(state, renderer, 1296, 729);
        for (auto _ : state) loop.frame([&] { renderer.renderFrame(app->stage()); });
        loop.report();
    }
    // The same, or skipped with the reason the frame could not be reached.
    void measure(benchmark::State& state, const std::string& whyNot) {
        if (!whyNot.empty()) return state.SkipWithError(whyNot.c_str());
        measure(state);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace benchfloor
