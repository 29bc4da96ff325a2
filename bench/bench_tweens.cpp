// One display frame of the effect machinery on a busy screen: 1000 running tweens and
// 20 running shakes over a tree of 1000 objects. Goal: 0.5 ms or less per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Container.h"
#include "engine/Tween.h"
#include "game/presentation/Efecto.h"

namespace {

void BM_TweensAndShakesFrame(benchmark::State& state) {
    eng::Clock::reset();
    eng::Clock::setVirtual(true);
    eng::Tween::clearAll();
    game::Efecto::resetForTests();

    // 50 groups of 20, like a screen of panels holding buttons and texts.
    auto root = std::make_shared<eng::Container>();
    std::vector<eng::DisplayObjectPtr> leaves;
    for (int g = 0; g < 50; ++g) {
        auto group = std::make_shared<eng::Container>();
        root->addChild(group);
        for (int i = 0; i < 19; ++i) {
            auto leaf = std::make_shared<eng::Container>();
            group->addChild(leaf);
            leaves.push_back(leaf);
        }
        leaves.push_back(group);
    }

    // Long tweens so that none ends while measuring, over the curves the game uses.
    const eng::Ease curves[] = {eng::Ease::QuintOut, eng::Ease::ElasticOut, eng::Ease::BackOut,
                                eng::Ease::Linear};
    for (size_t i = 0; i < leaves.size(); ++i) {
        eng::Tween::Options o;
        o.ease = curves[i % 4];
        if (i % 3 == 0)
            eng::Tween::to(leaves[i], 1e6, {{"scaleX", 2}, {"scaleY", 2}}, o);
        else if (i % 3 == 1)
            eng::Tween::to(leaves[i], 1e6, {{"alpha", 0}}, o);
        else
            eng::Tween::to(leaves[i], 1e6, {{"redOffset", 255}, {"greenOffset", 255}, {"blueOffset", 255}}, o);
    }
    for (int i = 0; i < 20; ++i) game::Efecto::startShake(leaves[static_cast<size_t>(i) * 50], 1 << 30, 20, 20);

    for (auto _ : state) {
        eng::Clock::advanceFrame();
        eng::Tween::updateAll();
        game::Efecto::update();
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(eng::Tween::runningCount());
    state.counters["shakes"] = static_cast<double>(game::Efecto::shakes().size());

    eng::Tween::clearAll();
    game::Efecto::resetForTests();
    eng::Clock::setVirtual(false);
    eng::Clock::reset();
}
BENCHMARK(BM_TweensAndShakesFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
