// Composite of the start-up animation's busiest frame at 1296x729, as the game draws
// it: the canvas scaled by 1.5 around the screen centre; also as floors. The frame
// is the costliest of one timed run through the whole animation.
#include <benchmark/benchmark.h>

#include "FrameFloor.h"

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
    benchfloor::FrameLoop loop(state, *renderer, 1296, 729);
    // The busiest frame, found by timing every frame of one run of the animation.
    static const int busiest = [&] {
        int worst = 1;
        double most = -1;
        for (int f = 1; f <= loader->totalFrames(); ++f) {
            stage->advanceTimeline();
            double floors = loop.floorsOf(*stage, 5);
            if (floors > most) most = floors, worst = loader->currentFrame();
        }
        return worst;
    }();
    state.counters["frame"] = busiest;
    root->removeChildren();
    loader = lib.createClip("LoaderMC");
    root->addChild(loader);
    while (loader->currentFrame() < busiest) stage->advanceTimeline();
    for (int i = 0; i < 3; ++i) renderer->renderFrame(*stage);
    for (auto _ : state) loop.frame([&] { renderer->renderFrame(*stage); });
    loop.report();
    stage->removeChildren();
}
BENCHMARK(BM_LoaderBusiestFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
