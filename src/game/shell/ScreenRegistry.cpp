/*
 * Keeps one map from class name to factory and art symbol, which add() fills and the lookups read
 * without adding entries.
 */
#include "game/shell/ScreenRegistry.h"

#include <map>

namespace game {

namespace {
struct Entry {
    ScreenRegistry::Factory make;
    std::string art;
};
// Built on first use, so add() works even during static initialisation.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> t;
    return t;
}
}  // namespace

// Adding a name again replaces both its factory and its art.
void ScreenRegistry::add(const std::string& cls, Factory f, const std::string& art) { table()[cls] = {std::move(f), art}; }
bool ScreenRegistry::has(const std::string& cls) { return table().count(cls) > 0; }

ScreenPtr ScreenRegistry::create(const std::string& cls, const nlohmann::json& params) {
    auto it = table().find(cls);
    return it == table().end() ? nullptr : it->second.make(params);
}

std::string ScreenRegistry::art(const std::string& cls) {
    auto it = table().find(cls);
    return it == table().end() ? "" : it->second.art;
}

// Names come out in the map's sorted order, not in order of registration.
std::vector<std::string> ScreenRegistry::names() {
    std::vector<std::string> n;
    for (auto& [k, v] : table()) n.push_back(k);
    return n;
}

}  // namespace game
