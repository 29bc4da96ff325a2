/*
 * Runs a complete match in a unit test, on a small art library written as JSON and a stage with no
 * application around it. SetUp clears the state shared by the process and builds the stage, open()
 * creates a level from parameters such as players() returns, and frame() moves the engine one step
 * on a virtual clock. framesUntil() and toExchange() repeat that step until the match reaches a
 * wanted point. state() and clip() look inside the running match, so they need open() first.
 * TearDown takes the match apart before the stage and art it uses.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/MovieClip.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "game/levels/Level.h"
#include "game/levels/states/State.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/services/Analytics.h"

#include "TestSupport.h"

namespace levelfixture {

// A small match art with every part the match drives, measured in round numbers:
// the bars are 100 units wide at scale 1, the art's own intro lasts 3 frames, the
// knock-out clip 30 frames (half a second).
inline const char* ART = R"({"symbols": [
  {"id": "fxBox", "type": "shape", "paths": [{"d": "M 0 0 L 100 0 L 100 10 L 0 10 Z", "fill": "#c03020"}]},
  {"id": "fxText", "type": "text", "text": "", "size": 12, "width": 100, "height": 20},
  {"id": "fxBar", "type": "clip", "frames": 3,
   "layers": [{"keys": [{"frame": 1}, {"frame": 2, "symbol": "fxBox"}]}]},
  {"id": "fxStrip", "type": "sprite", "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxHealthFrame", "type": "clip", "frames": 6,
   "labels": {"normal": 1, "round2roto": 2, "pierdefirst": 3, "pierde": 5}, "stops": [2, 4, 6],
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxHp", "type": "clip", "frames": 8,
   "labels": {"normal": 1, "round2roto": 2, "golpe": 3, "golpe2round": 6}, "stops": [2, 5, 8],
   "layers": [
     {"name": "energia2", "keys": [{"frame": 1, "symbol": "fxBar", "name": "energia2"}]},
     {"name": "energia", "keys": [{"frame": 1, "symbol": "fxBar", "name": "energia"}]},
     {"name": "recoil", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "recoil", "y": 12}]},
     {"name": "fuerza", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "fuerza", "y": 24}]},
     {"name": "healthFrame", "keys": [{"frame": 1, "symbol": "fxHealthFrame", "name": "healthFrame"}]}]},
  {"id": "fxCircle", "type": "clip", "frames": 5, "labels": {"winner": 2, "perfect": 4}, "stops": [3, 5],
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxHud", "type": "sprite", "layers": [
     {"name": "hpLeft", "keys": [{"frame": 1, "symbol": "fxHp", "name": "hpLeft", "x": -400, "y": 10}]},
     {"name": "hpRight", "keys": [{"frame": 1, "symbol": "fxHp", "name": "hpRight", "x": 100, "y": 10}]},
     {"name": "nameLeft", "keys": [{"frame": 1, "symbol": "fxText", "name": "nameLeft", "x": -400, "y": 50}]},
     {"name": "nameRight", "keys": [{"frame": 1, "symbol": "fxText", "name": "nameRight", "x": 300, "y": 50}]},
     {"name": "win1left", "keys": [{"frame": 1, "symbol": "fxCircle", "name": "win1left", "x": -250, "y": 80}]},
     {"name": "win2left", "keys": [{"frame": 1, "symbol": "fxCircle", "name": "win2left", "x": -200, "y": 80}]},
     {"name": "win1right", "keys": [{"frame": 1, "symbol": "fxCircle", "name": "win1right", "x": 150, "y": 80}]},
     {"name": "win2right", "keys": [{"frame": 1, "symbol": "fxCircle", "name": "win2right", "x": 200, "y": 80}]},
     {"name": "btBack", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "btBack", "x": -50, "y": 10}]}]},
  {"id": "fxRounds", "type": "sprite", "layers": [{"keys": [{"frame": 1, "symbol": "fxText", "name": "roundTXT"}]}]},
  {"id": "fxFrontHud", "type": "sprite", "layers": [{"keys": [{"frame": 1, "symbol": "fxRounds", "name": "rounds", "y": -30}]}]},
  {"id": "fxCarteles", "type": "clip", "frames": 5,
   "labels": {"firstRound": 1, "secondRound": 2, "finalRound": 3, "fight": 4, "KO": 5},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxWidget", "type": "clip", "frames": 4, "labels": {"FirstLeft": 1, "FirstRight": 2, "left": 3, "right": 4},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxText", "name": "label"}]}]},
  {"id": "fxHitCount", "type": "clip", "frames": 10, "stops": [10],
   "layers": [{"keys": [{"frame": 1, "symbol": "fxWidget", "name": "widget"}]}]},
  {"id": "fxCaras", "type": "clip", "frames": 10,
   "labels": {"Ataca": 2, "EsGolpeado": 3, "Idle": 4, "Canchero": 5, "Gana1": 6, "Pierde": 7}, "stops": [2, 3, 4, 5, 6, 7],
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxDedo", "type": "clip", "frames": 14, "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxCable", "type": "clip", "frames": 5, "stops": [5], "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxAnimated", "type": "clip", "frames": 20,
   "labels": {"idle": 1, "attack": 3, "hit": 5, "isHitted": 7, "avoid": 9, "ready": 11, "win1": 13, "lose1": 15,
              "win2": 17, "lose2": 19},
   "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxCasco", "type": "clip", "frames": 5, "stops": [5], "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxSombrero", "type": "clip", "frames": 3, "labels": {"Thumbo": 1, "Pollex": 2, "SteelVisor": 3},
   "layers": [{"name": "layer", "keys": [
     {"frame": 1, "duration": 1},
     {"frame": 2, "duration": 1, "symbol": "fxAnimated", "name": "animated"},
     {"frame": 3, "symbol": "fxCasco", "name": "casco"}]}]},
  {"id": "fxThumb", "type": "clip", "frames": 14,
   "labels": {"Idle": 1, "Ataca": 3, "Golpea": 5, "EsGolpeado": 7, "Esquiva": 9, "Gana": 11, "Pierde": 13},
   "layers": [
     {"name": "dedo", "keys": [{"frame": 1, "symbol": "fxDedo", "name": "dedo"}]},
     {"name": "caras", "keys": [{"frame": 1, "symbol": "fxCaras", "name": "caras"}]},
     {"name": "cable", "keys": [{"frame": 1, "symbol": "fxCable", "name": "cable"}]},
     {"name": "sombrero", "keys": [{"frame": 1, "symbol": "fxSombrero", "name": "sombrero"}]}]},
  {"id": "fxArm", "type": "clip", "frames": 14, "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "fxRig", "type": "clip", "frames": 1, "layers": [
     {"name": "sombraMano", "keys": [{"frame": 1, "symbol": "fxBox", "name": "sombraMano"}]},
     {"name": "brazoIzq", "keys": [{"frame": 1, "symbol": "fxArm", "name": "brazoIzq", "x": -104, "y": 92}]},
     {"name": "brazoDer", "keys": [{"frame": 1, "symbol": "fxArm", "name": "brazoDer", "x": 104, "y": 92, "sx": -1}]},
     {"name": "dedoIzq", "keys": [{"frame": 1, "symbol": "fxThumb", "name": "dedoIzq", "x": -104, "y": 92}]},
     {"name": "dedoDer", "keys": [{"frame": 1, "symbol": "fxThumb", "name": "dedoDer", "x": 104, "y": 92, "sx": -1}]}]},
  {"id": "fxFondos", "type": "clip", "frames": 4, "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]},
  {"id": "LevelMC", "type": "clip", "frames": 3, "stops": [3], "layers": [
     {"name": "fondos", "keys": [{"frame": 1, "symbol": "fxFondos", "name": "fondos"}]},
     {"name": "touchLeftA", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "touchLeftA", "x": -432, "sx": 2.16, "sy": 24}]},
     {"name": "touchRightA", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "touchRightA", "x": 0, "sx": 2.16, "sy": 24}]},
     {"name": "manos", "keys": [{"frame": 1, "symbol": "fxRig", "name": "manos"}]},
     {"name": "HitCountLeft", "keys": [{"frame": 1, "symbol": "fxHitCount", "name": "HitCountLeft", "x": -300}]},
     {"name": "HitCountRight", "keys": [{"frame": 1, "symbol": "fxHitCount", "name": "HitCountRight", "x": 200}]},
     {"name": "hud", "keys": [{"frame": 1, "symbol": "fxHud", "name": "hud"}]},
     {"name": "frontHud", "keys": [{"frame": 1, "symbol": "fxFrontHud", "name": "frontHud"}]},
     {"name": "carteles", "keys": [{"frame": 1, "symbol": "fxCarteles", "name": "carteles"}]},
     {"name": "revenge", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "revenge"}]},
     {"name": "menu", "keys": [{"frame": 1, "symbol": "fxStrip", "name": "menu"}]}]},
  {"id": "KOAnimacionMC", "type": "clip", "frames": 30, "stops": [30], "layers": [{"keys": [{"frame": 1, "symbol": "fxBox"}]}]}
]})";

// Clips of the fixture that rest on their first frame until played.
inline void registerRests() {
    // A script on frame 1 stops each clip of these classes as it appears. For fxBar it decides
    // what is seen: frame 1 is empty and frame 2 holds the box, so an unstopped bar would show
    // itself without being asked. LevelMC is left out on purpose of its intro, which has to play
    // through to the stop on frame 3. A new fixture clip that should wait for the match must be
    // added here.
    for (const char* cls : {"fxBar", "fxHealthFrame", "fxHp", "fxCircle", "fxCarteles", "fxWidget", "fxHitCount",
                            "fxCaras", "fxDedo", "fxCable", "fxCasco", "fxSombrero", "fxArm", "fxFondos"})
        eng::MovieClip::addClassFrameScript(cls, 1, [](eng::MovieClip& c) { c.stop(); });
}

// p1 is the left side and p2 the right. The default skins differ, 0 and 1, so the two sides can be
// told apart unless a test asks for the same skin.
inline nlohmann::json players(bool aiLeft, bool aiRight, int skinLeft = 0, int skinRight = 1) {
    return {{"p1", {{"skin", skinLeft}, {"ai", aiLeft}, {"name", "LEFT"}}},
            {"p2", {{"skin", skinRight}, {"ai", aiRight}, {"name", "RIGHT"}}}};
}

// A match on a bare stage with the application's frame order: timers, timelines, the
// per-frame handlers (the match's update first, then the effects), tweens.
template <class L = game::Level>
class MatchFixture : public ::testing::Test {
protected:
    // Puts the process-wide parts into a known state before anything is built on them, since an
    // earlier test may have left its own behind. The order counts: the clock becomes virtual
    // before any frame runs, and the frame scripts and art are in place before a level creates
    // clips.
    void SetUp() override {
        eng::Clock::reset();
        eng::Clock::setVirtual(true);
        // A fixed seed gives each test the same run of random numbers, so frame counts and AI
        // choices can be repeated. Changing it can shift the results of tests that depend on them.
        eng::Random::seed(7);
        eng::Device::setScreenSize(1280, 720);
        eng::Device::clearRecords();
        // Clearing comes before registerRests(), as the other way round would wipe the scripts
        // just added.
        eng::MovieClip::clearClassFrameScripts();
        registerRests();
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        // Loading fails on malformed art, and a fatal failure here makes gtest skip the test body.
        // TearDown still runs, with stage_, root_ and level_ null.
        ASSERT_TRUE(lib.loadText(ART, "level-fixture", err)) << err;
        game::Estadisticas::init();
        // Called for its effect alone; the returned events are dropped so that they are not
        // counted in this test.
        game::Analytics::getInstance().takeEvents();
        stage_ = std::make_shared<eng::Stage>();
        stage_->setSize(1280, 720);
        root_ = std::make_shared<eng::Container>();
        // The canvas scaled and centred on the device, as the root places screens.
        root_->setScale(720.0 / 486);
        // This is the middle of the 1280 by 720 stage, so canvas point 0,0 lies at its centre. The
        // scale is 720 / 486, about 1.48. The left edge of touchLeftA at x -432 becomes -640 and
        // lands at device x 0; touchRightA starts at canvas x 0 and so at device x 640. Tests that
        // send touches have to use device coordinates.
        root_->setPosition(640, 360);
        stage_->addChild(root_);
    }

    // The frame handler goes first because it calls into level_. The level is then destroyed while
    // the stage, the art and the timers still exist. Tweens and timers are cleared after that, so
    // callbacks left by the match cannot run in the next test. The real clock comes back last.
    void TearDown() override {
        frameSub_.reset();
        // A test that never called open() has no level.
        if (level_) level_->destroy();
        level_.reset();
        game::PauseManager::resetForTests();
        eng::Tween::clearAll();
        eng::Timer::clearAll();
        game::Efecto::resetForTests();
        root_.reset();
        stage_.reset();
        eng::ArtLibrary::instance().clear();
        eng::MovieClip::clearClassFrameScripts();
        eng::Clock::setVirtual(false);
        eng::Clock::reset();
    }

    // May be called again within a test to start another match; the old one is fully detached
    // first. Without removeFromParent() the root would keep the old level alive and go on drawing
    // and advancing it beside the new one.
    void open(const nlohmann::json& params) {
        if (level_) {
            frameSub_.reset();
            level_->destroy();
            level_->removeFromParent();
        }
        // The parameters go to the constructor unchanged, so L must accept the same JSON as Level.
        level_ = std::make_shared<L>(params);
        root_->addChild(level_);
        // The handler reads level_ when it runs, not when it is connected. The match updates
        // before the effects, so an effect started by the match in this frame already gets its
        // update in the same frame.
        frameSub_ = stage_->enterFrame.connect([this] {
            level_->update();
            game::Efecto::update();
        });
        // Runs last, when the level is already on the stage and its frame handler is connected, so
        // init() can rely on having a parent. The match does not move until the first frame().
        level_->init();
    }

    // The clock moves first, so the later steps of the frame work with the same new time. Tweens
    // come last, which means that a value they change is seen by the match's update one frame
    // later. Tests that count exact frames depend on this order.
    void frame() {
        eng::Clock::advanceFrame();
        eng::Timer::updateAll();
        stage_->advanceTimeline();
        stage_->enterFrame.emit();
        eng::Tween::updateAll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done` holds, at most `limit`; the number run, or -1.
    template <class F>
    int framesUntil(F done, int limit = 2000) {
        // Counting starts at 1 and the condition is checked after the frame, so one that already
        // holds still costs a frame and returns 1. The default limit of 2000 is about 33 seconds
        // of play at 60 frames a second, which ends a match that got stuck. A limit of 0 runs
        // nothing and returns -1.
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (done()) return i;
        }
        return -1;
    }

    // Gives an empty string while no state is set, so a test can compare names without a null
    // check. level_ itself must exist.
    std::string state() const {
        return level_->_currentState ? level_->_currentState->className() : std::string();
    }
    eng::MovieClipPtr clip(const std::string& path) const {
        // Going through the base class reads Level's own _asset, even if L declares a member of
        // the same name. It also means that L has to derive from Level.
        const game::Level& level = *level_;
        return level._asset->get<eng::MovieClip>(path);
    }
    // Runs the intro to the exchange.
    void toExchange() {
        // framesUntil() returns -1 when the limit runs out, which fails the check against 0. The
        // assertion leaves only this helper, so the calling test goes on unless it checks for a
        // fatal failure itself.
        ASSERT_GT(framesUntil([this] { return state() == "GamePlay"; }), 0);
    }

    // Declared first, so it is ready before SetUp touches any saved progress and is destroyed
    // after the members below it.
    testsupport::FreshStore store_{"level"};
    std::shared_ptr<eng::Stage> stage_;
    std::shared_ptr<eng::Container> root_;
    std::shared_ptr<L> level_;
    // Declared last and therefore destroyed first, ahead of the level and stage it connects,
    // should TearDown not have reset it.
    eng::Subscription frameSub_;
};

}  // namespace levelfixture
