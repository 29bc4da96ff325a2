// Composites at 1296x729 of the menu's intro with the new-characters promotion over it,
// and of the versus screen while the computer's roulette turns, as the game draws them
// after a real boot, also as floors.
#include <benchmark/benchmark.h>

#include "BootedGame.h"
#include "game/promos/PromoNewCharacters.h"
#include "game/screens/Menu.h"

namespace {

benchfloor::BootedGame& booted() {
    static benchfloor::BootedGame game("menu");
    return game;
}

bool settledOn(const std::string& cls) {
    auto* s = game::Game::instance->currentScreen();
    return s && s->className() == cls && !game::Game::instance->transitionRunning();
}

void BM_MenuIntroWithPromotion(benchmark::State& state) {
    auto& b = booted();
    static const std::string error = [&b]() -> std::string {
        if (!b.error.empty()) return b.error;
        game::Game::instance->goToScreen("Menu");
        // Frame 30 of the intro: every part is coming in.
        game::Menu* menu = nullptr;
        if (!b.runUntil([&] {
                menu = dynamic_cast<game::Menu*>(game::Game::instance->currentScreen());
                return menu && menu->_asset && menu->_asset->currentFrame() == 30;
            }))
            return "no menu intro";
        // The first menu of an installation shows the promotion; later ones do not.
        if (!menu->getDescendant("promoNewCharacters")) menu->addChild(std::make_shared<game::PromoNewCharacters>());
        return "";
    }();
    b.measure(state, error);
}
BENCHMARK(BM_MenuIntroWithPromotion)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

void BM_VersusRoulette(benchmark::State& state) {
    auto& b = booted();
    static const std::string error = [&b]() -> std::string {
        if (!b.error.empty()) return b.error;
        b.runUntil([] { return !game::Game::instance->transitionRunning(); });
        game::Game::instance->goToScreen("Versus", {{"pvscpu", true}});
        if (!b.runUntil([] { return settledOn("Versus"); })) return "no versus screen";
        b.run(30);  // the roulette has turned a few times
        return "";
    }();
    b.measure(state, error);
}
BENCHMARK(BM_VersusRoulette)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
