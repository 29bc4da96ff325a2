/*
 * Keeps device state in file-level variables shared by the static methods and passes requests on
 * to SDL where it can. Vibrations and URLs are logged before SDL is tried, so the records also
 * hold requests that had no effect. The full-screen calls store their flag first and then look for
 * a window, so the flag is kept even with no window open.
 */
#include "Device.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>

namespace eng {

namespace {
std::vector<double> vibrationLog;
std::vector<std::string> urlLog;
bool immersive = false, fullScreen = false, quitFlag = false, windowedMode = false;
int screenW = 1280, screenH = 720;
std::string lang;

SDL_Window* anyWindow() {
    // The game opens one window; SDL hands out ids from 1.
    for (Uint32 id = 1; id < 8; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Lower case, the first two letters: "pt-BR" and "PT" both give "pt".
std::string shortCode(std::string code) {
    // tolower is undefined for negative values other than EOF, so each byte goes through unsigned
    // char first.
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.substr(0, 2);
}
}  // namespace

void Device::vibrate(double seconds) {
    vibrationLog.push_back(seconds);
    static SDL_Haptic* haptic = nullptr;
    static bool probed = false;
    if (!probed) {
        // Set before the attempt, so a failed probe is not repeated: SDL's haptic subsystem has to
        // be initialised before the first call, or rumble stays off for the whole run.
        probed = true;
        if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
            haptic = SDL_HapticOpen(0);
            if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
    }
    if (haptic) SDL_HapticRumblePlay(haptic, 0.75f, static_cast<Uint32>(seconds * 1000));
}

const std::vector<double>& Device::vibrations() { return vibrationLog; }

// Language, screen size and the window modes keep their values.
void Device::clearRecords() {
    vibrationLog.clear();
    urlLog.clear();
    quitFlag = false;
}

// Phones offer immersive mode; desktops and headless runs do not.
bool Device::supportsImmersive() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

void Device::setImmersive(bool on) {
    immersive = on;
    if (SDL_Window* w = anyWindow()) SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Signal<bool>& Device::focusChanged() {
    static Signal<bool> s;
    return s;
}

void Device::setInteractiveFullScreen() {
    // setWindowed has to come before this call to matter: it only sets the flag tested here and
    // does not leave full screen.
    if (windowedMode) return;
    fullScreen = true;
    if (SDL_Window* w = anyWindow()) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Device::isFullScreen() { return fullScreen || immersive; }

int Device::screenWidth() { return screenW; }
int Device::screenHeight() { return screenH; }

void Device::setScreenSize(int w, int h) {
    screenW = w;
    screenH = h;
}

std::string Device::languageCode() {
    if (!lang.empty()) return lang;
    std::string code = "en";
    // SDL ends the list with a null language, so an empty list keeps "en". One SDL_free releases
    // the whole list, after the code is copied out.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    return shortCode(code);
}

// An empty code clears the override, and languageCode asks SDL again.
void Device::setLanguageCode(const std::string& code) { lang = shortCode(code); }

std::string Device::version() { return WRENDLE_VERSION; }

void Device::openURL(const std::string& url) {
    urlLog.push_back(url);
    if (!SDL_getenv("WRENDLE_NO_BROWSER") && SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "wrendle: could not open %s: %s\n", url.c_str(), SDL_GetError());
}

const std::vector<std::string>& Device::openedURLs() { return urlLog; }

void Device::quit() { quitFlag = true; }
bool Device::quitRequested() { return quitFlag; }
void Device::setWindowed(bool w) { windowedMode = w; }
bool Device::windowed() { return windowedMode; }

}  // namespace eng
