#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shell/Screen.h"

namespace game {

// Builds screens by class name, so that the harness and the screen manager can name
// any screen. Each screen file registers itself with WRENDLE_REGISTER_SCREEN.
class ScreenRegistry {
public:
    using Factory = std::function<ScreenPtr(const nlohmann::json& params)>;
    static void add(const std::string& cls, Factory f);
    static bool has(const std::string& cls);
    // Null for an unknown class.
    static ScreenPtr create(const std::string& cls, const nlohmann::json& params);
    static std::vector<std::string> names();
};

template <typename T>
struct ScreenRegistrar {
    explicit ScreenRegistrar(const char* cls) {
        ScreenRegistry::add(cls, [](const nlohmann::json& p) { return std::make_shared<T>(p); });
    }
};

#define WRENDLE_REGISTER_SCREEN(T) \
    static const ::game::ScreenRegistrar<T> wrendleRegistrar_##T(#T)

}  // namespace game
