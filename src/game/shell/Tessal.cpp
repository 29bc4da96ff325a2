/*
 * Gives the game one access point to its saved values, the device's vibration and full-screen
 * mode, and the games service. Saved values go through a key-value store that opens on first use
 * if start-up has not named it yet. The games service exists only after createGPS() has run with a
 * setting that provides one; without it the service calls do nothing. Showing a leaderboard or the
 * achievements signs in first when needed.
 */
#include "Tessal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/Device.h"
#include "engine/Events.h"
#include "engine/LocalGamesService.h"
#include "engine/Settings.h"
#include "game/shell/Game.h"
#include "game/shell/Hooks.h"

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

// Tries SDL's folder first, then the two environment variables, where an empty value counts as
// unset. Returns an empty string when none of them helps.
std::string defaultDataDir() {
    if (char* pref = SDL_GetPrefPath("wrendle", "wrendle")) {
        std::string dir = pref;
        SDL_free(pref);
        // SDL ends the path with a separator; it is dropped so that this result has the same form
        // as the fallbacks below.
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

const std::string& Tessal::dataDir() {
    // The default is worked out on first need and then kept, so setDataDir() has to come earlier
    // to replace it. A store that is already open stays where it is until setStoreName() runs
    // again.
    if (dataDirSetting().empty()) dataDirSetting() = defaultDataDir();
    return dataDirSetting();
}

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

// Unlike loadSO(), gives false for a key that was never saved, so the caller need not test for
// absence.
eng::Value Tessal::safeLoad(const std::string& key) {
    eng::Value v = store().get(key);
    return eng::isAbsent(v) ? eng::Value(false) : v;
}

void Tessal::clearSO() { store().clear(); }

void Tessal::vibrate(int ms) {
    // The device call takes seconds: 250 ms becomes 0.25.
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

// The device's games service is the local one; the "gamesSignIn" setting says whether
// its sign-in succeeds, fails, or the device has no service at all.
void Tessal::createGPS() {
    // Dropped before the setting is read, so a mode without a service also ends one created
    // earlier.
    gps_.reset();
    const std::string mode = eng::Settings::text("gamesSignIn");
    if (mode != "succeed" && mode != "fail") {
        if (mode != "unavailable")
            std::fprintf(stderr, "wrendle: gamesSignIn \"%s\" is none of succeed, fail, unavailable: no games service\n",
                         mode.c_str());
        return;
    }
    eng::LocalGamesService::Options o;
    // A function, not a path, because the entry creates the service before the root names the
    // store; asking now would open the store too early.
    o.databasePath = [] { return Tessal::getInstance().store().path(); };
    o.signInSucceeds = mode == "succeed";
    o.signInDelayMs = eng::Settings::integer("gamesSignInDelayMs", 800);
    // Marks the boards named by "leaderboardPen1" to "leaderboardPen5" as ones where a lower score
    // ranks higher.
    for (int pen = 1; pen <= 5; ++pen) o.lowerIsBetter.insert(eng::Settings::text("leaderboardPen" + std::to_string(pen)));
    gps_ = std::make_shared<eng::LocalGamesService>(std::move(o), Hooks::get().gamesServiceViews());
}

// The callback runs after failure as well as success, but not at all when there is no service.
void Tessal::singIn(std::function<void()> callback) {
    if (!gps_) return;
    // This request's handler: it detaches on the first outcome, so that a later
    // sign-in does not run this request's follow-up again.
    auto handler = std::make_shared<eng::Subscription>();
    *handler = gps_->outcomes.connect([this, handler, callback](eng::GamesService::Outcome outcome) {
        handler->reset();
        if (callback) callback();
        if (outcome == eng::GamesService::Outcome::SignedIn)
            unlockAchievement(eng::Settings::text("achievementFirstSignIn"));
    });
    // Comes after the connection, so that an outcome reported during this call is still heard.
    gps_->signIn();
}

void Tessal::unlockAchievement(const std::string& id) {
    if (gps_) gps_->unlockAchievement(id);
}

void Tessal::submitScore(const std::string& id, long long score) {
    // A score sent while signed out is dropped, not kept for later.
    if (gps_ && gps_->signedIn()) gps_->submitScore(id, score);
}

void Tessal::showLeaderboard(const std::string& id) {
    if (!gps_) return;
    if (gps_->signedIn()) {
        gps_->showLeaderboard(id);
        return;
    }
    // The view is requested whatever the sign-in's outcome. The service is tested again because it
    // may have been dropped while the sign-in ran.
    singIn([this, id] {
        if (gps_) gps_->showLeaderboard(id);
    });
}

void Tessal::showAchievements() {
    if (!gps_) return;
    if (gps_->signedIn()) {
        gps_->showAchievements();
        return;
    }
    singIn([this] {
        if (gps_) gps_->showAchievements();
    });
}

// The data folder setting is kept, so the next store opens in the same place.
void Tessal::resetForTests() {
    Tessal& t = getInstance();
    t.store_.reset();
    t.gps_.reset();
    t.name_.clear();
    focusWatch().reset();
}

}  // namespace game
