#include "Tessal.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/Device.h"
#include "engine/Events.h"
#include "game/shell/Game.h"

namespace game {

namespace {

std::string& dataDirSetting() {
    static std::string dir;
    return dir;
}

// Re-enters immersive mode whenever the window gains or loses focus.
eng::Subscription& focusWatch() {
    static eng::Subscription sub;
    return sub;
}

std::string defaultDataDir() {
    if (char* pref = SDL_GetPrefPath("wrendle", "wrendle")) {
        std::string dir = pref;
        SDL_free(pref);
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wrendle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/wrendle";
    return "";
}

}  // namespace

Tessal& Tessal::getInstance() {
    static Tessal instance;
    return instance;
}

void Tessal::setDataDir(const std::string& dir) { dataDirSetting() = dir; }

const std::string& Tessal::dataDir() { return dataDirSetting(); }

void Tessal::setStoreName(const std::string& name) {
    name_ = name;
    if (dataDirSetting().empty()) dataDirSetting() = defaultDataDir();
    // Close the old file before the new one opens, in case both are the same.
    store_.reset();
    store_ = std::make_unique<eng::KeyValueStore>(dataDirSetting(), name_);
}

eng::KeyValueStore& Tessal::store() {
    // A call before start-up has named the store still gets the game's own store.
    if (!store_) setStoreName(name_.empty() ? "wrendle" : name_);
    return *store_;
}

void Tessal::saveSO(const std::string& key, const eng::Value& v) { store().set(key, v); }

eng::Value Tessal::loadSO(const std::string& key) { return store().get(key); }

bool Tessal::existSO(const std::string& key) { return store().has(key); }

eng::Value Tessal::safeLoad(const std::string& key) {
    eng::Value v = store().get(key);
    return eng::isAbsent(v) ? eng::Value(false) : v;
}

void Tessal::clearSO() { store().clear(); }

void Tessal::vibrate(int ms) {
    if (Game::VIBRATION) eng::Device::vibrate(ms / 1000.0);
}

void Tessal::setFullScreen(eng::DisplayObject& /*root*/) {
    if (eng::Device::supportsImmersive()) {
        eng::Device::setImmersive(false);
        focusWatch() = eng::Device::focusChanged().connect([](bool) { eng::Device::setImmersive(true); });
        eng::Device::setImmersive(true);
    } else {
        eng::Device::setInteractiveFullScreen();
    }
}

void Tessal::resetForTests() {
    Tessal& t = getInstance();
    t.store_.reset();
    t.name_.clear();
    focusWatch().reset();
}

}  // namespace game
