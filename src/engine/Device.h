#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Events.h"

namespace eng {

// Device services; desktop and headless forms record what they cannot do.
class Device {
public:
    static void vibrate(double seconds);
    static const std::vector<double>& vibrations();  // every request, for tests
    // Forgets the vibrations, the opened URLs and a quit request: tests start clean.
    static void clearRecords();

    static bool supportsImmersive();
    static void setImmersive(bool on);
    // Window focus gained (true) or lost (false).
    static Signal<bool>& focusChanged();
    static void setInteractiveFullScreen();
    static bool isFullScreen();

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int w, int h);  // the platform layer reports changes here

    static std::string languageCode();  // two letters, lower case
    // Stands in for the device's own language, shortened the same way.
    static void setLanguageCode(const std::string& code);

    static std::string version();

    static void openURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();

    static void quit();
    static bool quitRequested();

    static void setWindowed(bool w);
    static bool windowed();
};

}  // namespace eng
