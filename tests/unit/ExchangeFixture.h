/*
 * Provides the ground for tests of a match's exchange: a reduced match art, a bare closing state
 * and a fixture that runs a level on them. A test calls open() first, which builds the level with
 * GamePlay followed by Finish, and then moves it on with frame() or frames(). Between frames it
 * looks at the state through gp() and running(). Time comes from a virtual clock and chance from a
 * fixed seed, so a run can be repeated exactly.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "game/levels/InputManager.h"
#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Voice.h"

#include "TestSupport.h"

namespace exchange_fixture {

// A match art reduced to the parts the exchange drives: the rig with two thumbs
// (body, face, finger, costume with headband or animated layer), the arms, the top
// display's bars and the four touch areas. Bars are 100 units wide at scale 1.
inline const char* ART = R"({"symbols": [
  {"id": "fxBox", "type": "shape", "paths": [{"d": "M 0 0 L 100 0 L 100 10 L 0 10 Z", "fill": "#fff"}]},
  {"id": "fxArea", "type": "shape", "paths": [{"d": "M 0 0 L 100 0 L 100 100 L 0 100 Z", "fill": "#fff"}]},
  {"id": "DedoMC", "type": "clip", "frames": 14, "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "BrazoMC", "type": "clip", "frames": 14, "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "CarasMC", "type": "clip", "frames": 10,
   "labels": {"Idle": 2, "Ataca": 4, "EsGolpeado": 6, "Canchero": 7, "Gana1": 8, "Pierde": 9},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "VinchaMC", "type": "clip", "frames": 9, "labels": {"Idle": 1, "Ataca": 4, "Golpea": 7},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "AnimadoMC", "type": "clip", "frames": 16,
   "labels": {"idle": 2, "attack": 4, "isHitted": 6, "avoid": 8, "ready": 10, "win1": 12, "lose1": 14},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "SombreroMC", "type": "clip", "frames": 3, "labels": {"Thumbo": 1, "Karateka": 2, "Spellslinger": 3},
   "layers": [
     {"name": "vincha", "keys": [{"frame": 1}, {"frame": 2, "symbol": "VinchaMC", "name": "vincha"}, {"frame": 3}]},
     {"name": "animated", "keys": [{"frame": 1}, {"frame": 3, "symbol": "AnimadoMC", "name": "animated"}]}]},
  {"id": "PersonajeMC", "type": "clip", "frames": 10,
   "labels": {"Idle": 1, "Ataca": 3, "Golpea": 5, "EsGolpeado": 7, "Esquiva": 9},
   "layers": [
     {"keys": [{"frame": 1, "symbol": "DedoMC", "name": "dedo"}]},
     {"keys": [{"frame": 1, "symbol": "CarasMC", "name": "caras"}]},
     {"keys": [{"frame": 1, "symbol": "SombreroMC", "name": "sombrero"}]}]},
  {"id": "fxRig", "type": "sprite", "layers": [
     {"keys": [{"frame": 1, "symbol": "PersonajeMC", "name": "dedoDer", "x": 104, "sx": -1}]},
     {"keys": [{"frame": 1, "symbol": "PersonajeMC", "name": "dedoIzq", "x": -104}]},
     {"keys": [{"frame": 1, "symbol": "BrazoMC", "name": "brazoDer", "x": 104, "sx": -1}]},
     {"keys": [{"frame": 1, "symbol": "BrazoMC", "name": "brazoIzq", "x": -104}]}]},
  {"id": "fxHp", "type": "clip", "frames": 8, "labels": {"normal": 1, "round2roto": 2, "golpe": 3, "golpe2round": 6},
   "stops": [1, 2, 5, 8],
   "layers": [
     {"keys": [{"frame": 1, "symbol": "fxBox", "name": "recoil"}]},
     {"keys": [{"frame": 1, "symbol": "fxBox", "name": "energia"}]},
     {"keys": [{"frame": 1, "symbol": "fxBox", "name": "fuerza", "y": 20}]}]},
  {"id": "fxHud", "type": "sprite", "layers": [
     {"keys": [{"frame": 1, "symbol": "fxHp", "name": "hpLeft", "x": -400}]},
     {"keys": [{"frame": 1, "symbol": "fxHp", "name": "hpRight", "x": 300}]}]},
  {"id": "fxCarteles", "type": "clip", "frames": 5,
   "labels": {"firstRound": 1, "secondRound": 2, "finalRound": 3, "fight": 4, "KO": 5},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "LevelMC", "type": "clip", "frames": 1, "layers": [
     {"keys": [{"frame": 1, "symbol": "fxArea", "name": "touchLeftA", "x": 0, "y": 0}]},
     {"keys": [{"frame": 1, "symbol": "fxArea", "name": "touchLeftB", "x": 100, "y": 0}]},
     {"keys": [{"frame": 1, "symbol": "fxArea", "name": "touchRightA", "x": 200, "y": 0}]},
     {"keys": [{"frame": 1, "symbol": "fxArea", "name": "touchRightB", "x": 300, "y": 0}]},
     {"keys": [{"frame": 1, "symbol": "fxRig", "name": "manos", "y": 300}]},
     {"keys": [{"frame": 1, "symbol": "fxHud", "name": "hud", "y": 500}]},
     {"keys": [{"frame": 1, "symbol": "fxCarteles", "name": "carteles"}]}]}
]})";

// A finish that only stands there: the knock-out's hand-over lands on it.
class Finish : public game::State {
public:
    // running() returns this name, which lets a test see that the exchange has handed over.
    const char* className() const override { return "Finish"; }
};

// A match on the fixture art whose round is the exchange followed by a bare finish.
// Frames run in the application's order, without drawing.
class ExchangeTest : public ::testing::Test {
protected:
    // Clears the static state that earlier tests may have left behind. No level is built here,
    // because each test chooses its sides through open().
    void SetUp() override {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadText(ART, "exchange-fixture", err)) << err;
        game::Efecto::resetForTests();
        game::PauseManager::resetForTests();
        game::Voice::resetForTests();
        eng::Device::clearRecords();
        // The same seed before each test makes random choices in the match repeat from run to run.
        eng::Random::seed(7);
        stage_ = std::make_shared<eng::Stage>();
    }
    void TearDown() override {
        // A test that never called open() has no level. Otherwise the level is destroyed while its
        // stage and art still exist, and leftover tweens and timers are dropped only afterwards.
        if (level_) {
            level_->destroy();
            level_->removeFromParent();
        }
        level_.reset();
        stage_.reset();
        eng::Tween::clearAll();
        eng::Timer::clearAll();
        game::Efecto::resetForTests();
        game::PauseManager::resetForTests();
        eng::ArtLibrary::instance().clear();
    }

    // Opens the match; computer-controlled sides as given.
    void open(bool leftAI = false, bool rightAI = false) {
        // Nested pairs that begin with a string become JSON objects, so this reads as p1 and p2,
        // each with its "skin" and "ai". The sides wear skins 0 and 1.
        nlohmann::json p = {{"p1", {{"skin", 0}, {"ai", leftAI}}}, {"p2", {{"skin", 1}, {"ai", rightAI}}}};
        level_ = std::make_shared<game::Level>(p);
        // The list is replaced before init(), so the match starts on the exchange and not on
        // whatever the constructor listed. The order matters: GamePlay comes first, and Finish is
        // what follows it.
        level_->_states.clear();
        level_->_states.push_back(std::make_shared<game::GamePlay>());
        level_->_states.push_back(std::make_shared<Finish>());
        // The level joins the stage before init(), so it already has its place in the display tree
        // when it sets itself up.
        stage_->addChild(level_);
        level_->init();
    }

    // Null once another state such as Finish is running. The pointer is borrowed from the level,
    // so fetch it again after frames that may have changed the state.
    game::GamePlay* gp() const { return dynamic_cast<game::GamePlay*>(level_->_currentState.get()); }
    // Gives an empty string while there is no current state, but the level itself must exist, so
    // open() comes first.
    std::string running() const { return level_->_currentState ? level_->_currentState->className() : ""; }

    // The clock moves first so that everything after it sees the new time. Timers and timelines
    // run before the level's own update, effects and tweens after it, so a tween started by the
    // level is already updated in the same frame. Needs an open level.
    void frame() {
        eng::Clock::advanceFrame();
        eng::Timer::updateAll();
        stage_->advanceTimeline();
        level_->update();
        game::Efecto::update();
        eng::Tween::updateAll();
    }
    // Zero or a negative count runs nothing.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The clock and the store are declared first, so they exist before any level is built and are
    // destroyed after the stage and the level.
    testsupport::VirtualClock clock_;
    testsupport::FreshStore store_{"exchange"};
    std::shared_ptr<eng::Stage> stage_;
    std::shared_ptr<game::Level> level_;
};

}  // namespace exchange_fixture
