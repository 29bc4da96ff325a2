/*
 * Keeps the name-to-factory table from which screens are built on request.
 */
#include "game/shell/ScreenRegistry.h"

#include <map>

namespace game {

namespace {
// Built on first use, so registration works even during static initialisation.
std::map<std::string, ScreenRegistry::Factory>& table() {
    static std::map<std::string, ScreenRegistry::Factory> t;
    return t;
}
}  // namespace

// Adding a name again replaces its factory.
void ScreenRegistry::add(const std::string& cls, Factory f) { table()[cls] = std::move(f); }
bool ScreenRegistry::has(const std::string& cls) { return table().count(cls) > 0; }

ScreenPtr ScreenRegistry::create(const std::string& cls, const nlohmann::json& params) {
    auto it = table().find(cls);
    return it == table().end() ? nullptr : it->second(params);
}

// Names come out sorted, the map's order.
std::vector<std::string> ScreenRegistry::names() {
    std::vector<std::string> n;
    for (auto& [k, v] : table()) n.push_back(k);
    return n;
}

}  // namespace game
