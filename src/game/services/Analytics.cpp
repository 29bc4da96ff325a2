#include "game/services/Analytics.h"

namespace game {

Analytics& Analytics::getInstance() {
    static Analytics a;
    return a;
}

void Analytics::trackScreen(const std::string& name) { screens_.push_back(name); }

void Analytics::logEvent(const std::string& category, const std::string& action, const std::string& label,
                         double value) {
    events_.push_back({category, action, label, value});
}

std::vector<Analytics::Record> Analytics::takeEvents() {
    std::vector<Record> out;
    out.swap(events_);
    return out;
}

}  // namespace game
