// Composite of the start-up animation's busiest frame at 1296x729, as the game draws
// it: the canvas scaled by 1.5 around the screen centre.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/ArtLibrary.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"

static void BM_LoaderBusiestFrame(benchmark::State& state) {
    static std::string err;
    auto& lib = eng::ArtLibrary::instance();
    static const bool loaded = lib.loadFolder(game::assetsDir() + "/art", err) &&
                               game::registerLoops(game::assetsDir() + "/loops.json", err);
    if (!loaded) {
        state.SkipWithError(err.c_str());
        return;
    }
    game::registerFrameScripts();
    eng::WindowOptions wo;
    wo.headless = true;
    wo.width = 1296;
    wo.height = 729;
    auto renderer = eng::createGLRenderer(wo);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    auto stage = std::make_shared<eng::Stage>();
    stage->setSize(1296, 729);
    auto root = std::make_shared<eng::Container>();
    root->setPosition(648, 364.5);
    root->setScale(1.5);
    stage->addChild(root);
    auto loader = lib.createClip("LoaderMC");
    root->addChild(loader);
    // Frame 70: both thumbs mid-exchange, the rig fully on screen.
    for (int i = 0; i < 70; ++i) stage->advanceTimeline();
    // The GL driver works asynchronously: wait for it so that its work is counted.
    using FinishFn = void (*)();
    auto glFinish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    for (int i = 0; i < 3; ++i) renderer->renderFrame(*stage);
    for (auto _ : state) {
        renderer->renderFrame(*stage);
        if (glFinish) glFinish();
    }
    stage->removeChildren();
}
BENCHMARK(BM_LoaderBusiestFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
