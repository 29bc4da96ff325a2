#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/MovieClip.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Voice.h"
#include "game/progress/Notifications.h"
#include "game/screens/Menu.h"
#include "game/services/Analytics.h"
#include "game/services/Multiplayer.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Game.h"
#include "game/shell/Main.h"

#include "TestSupport.h"

namespace gamefixture {

// The whole game on the shipped art, booted headless without a renderer on a fresh
// data folder and the frame-stepped clock, with every run-wide flag back at its start.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::reset();
        eng::Clock::setVirtual(true);
        eng::Clock::setDate({2026, 3, 5});
        eng::Random::seed(11);
        eng::Device::setLanguageCode("en");
        eng::Device::setScreenSize(1280, 720);
        eng::Device::clearRecords();
        setenv("WRENDLE_NO_BROWSER", "1", 1);  // links are recorded, not opened
        std::string err;
        ASSERT_TRUE(eng::Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", "", err)) << err;
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
        eng::MovieClip::clearClassFrameScripts();
        ASSERT_TRUE(game::registerLoops(std::string(WRENDLE_ASSETS) + "/loops.json", err)) << err;
        resetRunFlags();
        game::Analytics::getInstance().takeEvents();
    }
    void TearDown() override {
        shutDown();
        resetRunFlags();
        eng::ArtLibrary::instance().clear();
        eng::MovieClip::clearClassFrameScripts();
        eng::Clock::setVirtual(false);
        eng::Clock::reset();
    }
    static void resetRunFlags() {
        game::Menu::AD_WATCHED = false;
        game::Menu::WELLCOME_SOUND = true;
        game::Game::FIX_TEMP_MUSICA = false;
        game::Multiplayer::cheat1 = game::Multiplayer::cheat2 = false;
        game::PauseManager::resetForTests();
        game::Voice::resetForTests();
        game::Efecto::resetForTests();
        game::Notifications::resetForTests();
        eng::Tween::clearAll();
        eng::Timer::clearAll();
    }

    // Starts the game (as a new run of the program would) and waits for its menu.
    void boot(bool withPromotion = false) {
        if (!withPromotion) game::Tessal::getInstance().saveSO("PromoNewCharacters", true);
        eng::WindowOptions wo;
        wo.headless = true;
        app_ = std::make_unique<eng::App>(wo);
        main_ = std::make_shared<game::Main>(*app_);
        app_->stage().addChild(main_);
        ASSERT_TRUE(untilScreen("Menu"));
    }
    // Ends the run: the next boot() is a fresh start of the program on the same data.
    void shutDown() {
        if (app_) app_->stage().removeChildren();
        main_.reset();
        app_.reset();
        resetRunFlags();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->frame(false);
    }
    std::string screen() const {
        auto* s = game::Game::instance ? game::Game::instance->currentScreen() : nullptr;
        return s ? s->className() : "";
    }
    // Frames until that screen is current and its transition has ended.
    bool untilScreen(const std::string& cls, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (screen() == cls && !game::Game::instance->transitionRunning()) return true;
            frames(1);
        }
        return false;
    }
    bool open(const std::string& cls, const nlohmann::json& params = nullptr) {
        game::Game::instance->goToScreen(cls, params);
        return untilScreen(cls);
    }
    game::Menu& menu() { return dynamic_cast<game::Menu&>(*game::Game::instance->currentScreen()); }
    // The menu's intro to its end, when its buttons answer.
    void menuReady() {
        for (int i = 0; i < 120 && !menu()._listenersAdded; ++i) frames(1);
        ASSERT_TRUE(menu()._listenersAdded);
    }
    // A touch down and up on the centre of the object, as a finger would.
    void tap(const eng::DisplayObjectPtr& o) {
        ASSERT_TRUE(o);
        eng::Rect r = o->getBounds();
        eng::Point p{r.cx(), r.cy()};
        app_->stage().touchBegin(7, p);
        frames(1);
        app_->stage().touchEnd(7, p);
        frames(1);
    }
    game::Tessal& store() { return game::Tessal::getInstance(); }

    testsupport::FreshStore store_{"game", false};
    std::unique_ptr<eng::App> app_;
    std::shared_ptr<game::Main> main_;
};

}  // namespace gamefixture
