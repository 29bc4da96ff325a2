#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shell/Screen.h"

namespace game {

// Builds screens by class name, so that the harness and the screen manager can name
// any screen. The list of screens lives above the game, beside the entry.
class ScreenRegistry {
public:
    using Factory = std::function<ScreenPtr(const nlohmann::json& params)>;
    // `art`: the symbol of the clip the screen shows, whose rasters are made ahead while
    // the transition to the screen comes in (empty for none).
    static void add(const std::string& cls, Factory f, const std::string& art = "");
    static bool has(const std::string& cls);
    // Null for an unknown class.
    static ScreenPtr create(const std::string& cls, const nlohmann::json& params);
    static std::string art(const std::string& cls);
    static std::vector<std::string> names();
};

template <typename T>
void addScreen(const std::string& cls, const std::string& art = "") {
    ScreenRegistry::add(cls, [](const nlohmann::json& p) { return std::make_shared<T>(p); }, art);
}

}  // namespace game
