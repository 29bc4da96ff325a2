/*
 * Runs the root: start() connects the frame, key and resize handlers, picks the language and asks
 * for the first screen. goToScreen() only records a request and puts the transition clip on the
 * display; the frame handler then watches that clip, swaps screens at its "transitionMiddle" label
 * and takes it off at its last frame. The clip's presence on the display is itself the sign that a
 * change is running, so requests are refused until it has gone. Each frame updates the screen
 * first, then the hooks, then the transition.
 */
#include "game/shell/Game.h"

#include <algorithm>
#include <cstdio>

#include "engine/ArtLibrary.h"
#include "engine/Device.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Hooks.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

namespace game {

Game* Game::instance = nullptr;
// Both stay null until the createPlayers() hook of start-up fills them.
std::shared_ptr<TPlayer> Game::PLAYER_L;
std::shared_ptr<TPlayer> Game::PLAYER_R;
std::string Game::LANGUAGE = "EN";
bool Game::VIBRATION = true;
double Game::DIFFICULTY = 1;
std::string Game::VERSION = "xxx";
bool Game::FIX_TEMP_MUSICA = false;

namespace {
// The design size of the root's contents; fitToScreen() derives the scale from it.
constexpr double CANVAS_W = 864, CANVAS_H = 486;
// A new screen comes in from this scale to its own.
constexpr double kIntroScale = 1.2;
}

Game::Game() {
    instance = this;
    VERSION = eng::Device::version();
    registerFrameScripts();
    _transition = eng::ArtLibrary::instance().createClip("TransitionMC");
    // An empty clip stands in when the art has no such symbol, because transitionRunning() and the
    // frame handler use the pointer without a null test.
    if (!_transition) _transition = std::make_shared<eng::MovieClip>();
    _transition->setName("transition");
    _transition->stop();
    coverAhead_ = eng::ArtLibrary::instance().createClip("TransitionMC");
    if (coverAhead_) coverAhead_->gotoAndStop("transitionMiddle");
}

Game::~Game() {
    if (_currentScreen) _currentScreen->destroy();
    // Cleared only if it still points here, so that destroying an older root leaves a newer one
    // reachable.
    if (instance == this) instance = nullptr;
}

// The store is named before chooseLanguage() reads it, and the language and players are settled
// before the first screen is requested.
void Game::start() {
    auto* stage = getStage();
    frameSub_ = stage->enterFrame.connect([this] { onFrame(); });
    eng::Device::setInteractiveFullScreen();
    Tessal::getInstance().setFullScreen(*this);
    Tessal::getInstance().setStoreName("wrendle");
    Hooks::get().rootStarting(*stage);
    chooseLanguage();
    Hooks::get().createPlayers();
    goToScreen("PreLoader");
    adjustScaleAndCenter();
    keySub_ = stage->keys.connect([this](eng::KeyEvent& k) {
        if (k.down && k.code == eng::Stage::KEY_BACK) {
            k.defaultPrevented = true;
            onBackKey();
        }
    });
    resizeSub_ = stage->resized.connect([this](int, int) { adjustScaleAndCenter(); });
}

void Game::chooseLanguage() {
    auto& store = Tessal::getInstance();
    std::string code;
    if (store.existSO("language")) {
        code = eng::toText(store.loadSO("language"));
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    } else {
        // The device's language counts only until a choice is stored: changeLanguage() below saves
        // the code, so later starts take the branch above. Languages not listed here get English.
        std::string device = eng::Device::languageCode();
        code = device == "es" ? "ES" : (device == "pt" || device == "bt") ? "PT" : "EN";
    }
    LANGUAGE = code;
    StringManager::getInstance().changeLanguage(code);
}

void Game::adjustScaleAndCenter() { fitToScreen(*this); }

void Game::fitToScreen(eng::DisplayObject& o) {
    double w = eng::Device::screenWidth(), h = eng::Device::screenHeight();
    // The smaller ratio wins, so the whole canvas fits. On 1280 x 800 the ratios are about 1.48
    // and 1.65; at 1.48 the canvas is 1280 x 720, leaving 40 pixels above and below.
    double s = std::min(w / CANVAS_W, h / CANVAS_H);
    o.setScale(s);
    o.setPosition(w / 2, h / 2);
}

bool Game::transitionRunning() const { return _transition->getParent() != nullptr; }

void Game::goToScreen(const std::string& screenClass, nlohmann::json params) {
    // This also covers the half after the swap, so a request made from a new screen's init() is
    // dropped, not queued.
    if (transitionRunning()) return;
    // Held on its first frame until this frame's handler sets it going, so that frame
    // is drawn also when the request comes between frames, before the timelines advance.
    _transition->gotoAndStop(1);
    transitionHeld_ = true;
    _transitionFlag = true;
    _screenClass = screenClass;
    _params = std::move(params);
    addChild(_transition);
    const std::string art = ScreenRegistry::art(screenClass);
    coming_ = art.empty() ? nullptr : eng::ArtLibrary::instance().createClip(art);
    if (coming_) coming_->stop();
}

void Game::watchTransition() {
    if (transitionHeld_) {
        transitionHeld_ = false;
        _transition->play();
    }
    // The flag makes the swap happen once per request, even if the clip shows this label for
    // several frames.
    if (_transitionFlag && _transition->currentFrameLabel() == "transitionMiddle") {
        changeScreen(_screenClass, _params);
        // Added again so that it lies over the screen that changeScreen() has just added.
        addChild(_transition);
    } else if (_transitionFlag) {
        if (auto* stage = getStage()) {
            // The cover first: it shows first.
            if (coverAhead_) stage->drawSoon(coverAhead_, globalMatrix());
            // Drawn at the scale changeScreen() gives a new screen, so the rasters made ahead have
            // the size first needed.
            if (coming_) stage->drawSoon(coming_, globalMatrix() * eng::Matrix::fromTransform(0, 0, kIntroScale, kIntroScale, 0));
        }
    }
    // With the clip off the display, goToScreen() accepts requests again.
    if (_transition->currentFrame() >= _transition->totalFrames()) removeChild(_transition.get());
}

void Game::changeScreen(const std::string& screenClass, const nlohmann::json& params) {
    _transitionFlag = false;
    coming_.reset();
    _transition->play();
    if (_currentScreen) {
        // The local pointer keeps the old screen alive through destroy() and removal, while
        // currentScreen() already returns null.
        auto old = _currentScreen;
        _currentScreen.reset();
        old->destroy();
        removeChild(old.get());
    }
    auto screen = ScreenRegistry::create(screenClass, params);
    // The old screen is gone by now, so an unknown class leaves no current screen; the frame and
    // back-key handlers test for that.
    if (!screen) {
        std::fprintf(stderr, "wrendle: no screen of class %s\n", screenClass.c_str());
        return;
    }
    _currentScreen = screen;
    addChild(screen);
    // By now the screen is current and on the display tree, so init() can rely on both.
    screen->init();
    screen->setScale(kIntroScale);
    eng::Tween::to(screen, 0.3, {{"scaleX", 1}, {"scaleY", 1}});
    Hooks::get().screenShown(*this, *screen, screenClass);
}

void Game::onFrame() {
    if (_currentScreen) {
        // Holds the screen until update() returns, even if the call leads to its replacement.
        auto keep = _currentScreen;
        keep->update();
    }
    Hooks::get().frame();
    // After the screen's update, which may have asked for a change itself.
    if (transitionRunning()) watchTransition();
}

void Game::onBackKey() {
    // An ad, notice or games-service view over the screen takes the key first.
    if (Hooks::get().backKey()) return;
    if (_currentScreen) _currentScreen->onBackButton();
}

}  // namespace game
