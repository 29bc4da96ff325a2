/*
 * Runs one mini-game screen of type S without the rest of the application. SetUp loads the art,
 * loops and settings into process-wide libraries, builds a stage with a centred root and opens a
 * screen in it. Tests then drive it with frame() and key(), and may call open() again for a fresh
 * screen. TearDown empties the shared state so the next test starts from nothing.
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
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Screen.h"

#include "TestSupport.h"

namespace minigamefixture {

// A mini-game screen of the shipped art on a bare stage, stepped with the application's
// frame order: timers, timelines, the screen's update, tweens.
template <class S>
class MiniGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::seed(11);
        eng::Device::clearRecords();
        eng::MovieClip::clearClassFrameScripts();
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
        ASSERT_TRUE(game::registerLoops(std::string(WRENDLE_ASSETS) + "/loops.json", err)) << err;
        ASSERT_TRUE(eng::Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", "", err)) << err;
        stage_ = std::make_shared<eng::Stage>();
        stage_->setSize(1296, 729);
        root_ = std::make_shared<eng::Container>();
        // 729 / 486 = 1.5. With the position below, half of 1296 by 729, the screen's origin falls
        // in the middle of the stage.
        root_->setScale(729.0 / 486);
        root_->setPosition(648, 364.5);
        stage_->addChild(root_);
        open();
    }

    void TearDown() override {
        // The screen goes first, while the tweens, timers and art it may use still exist.
        close();
        eng::Tween::clearAll();
        eng::Timer::clearAll();
        root_.reset();
        stage_.reset();
        eng::ArtLibrary::instance().clear();
        eng::MovieClip::clearClassFrameScripts();
        eng::Settings::resetForTests();
    }

    void open() {
        // Closing first lets a test reopen the screen without two of them sharing the root.
        close();
        screen_ = std::make_shared<S>();
        root_->addChild(screen_);
        screen_->init();
    }
    // What leaving a screen does to it.
    void close() {
        if (!screen_) return;
        screen_->destroy();
        screen_->removeFromParent();
        screen_.reset();
    }

    void frame() {
        eng::Clock::advanceFrame();
        eng::Timer::updateAll();
        stage_->advanceTimeline();
        // Null after close(), so frames may still run without a screen.
        if (screen_) screen_->update();
        eng::Tween::updateAll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A key press and its release one frame later, as a finger would tap.
    void key(bool down, int code = 65) {
        eng::KeyEvent k{code, down};
        stage_->key(k);
    }
    void tapKey(int code = 65) {
        key(true, code);
        frame();
        key(false, code);
        frame();
    }

    testsupport::VirtualClock clock_;
    testsupport::FreshStore store_{"minigame"};
    std::shared_ptr<eng::Stage> stage_;
    std::shared_ptr<eng::Container> root_;
    std::shared_ptr<S> screen_;
};

}  // namespace minigamefixture
