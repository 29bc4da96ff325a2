/*
 * Keeps a copy of each screen view and event in memory, then sends it as a hit if a tracker is
 * set. What is recorded before openLog or setTracker stays in memory and isn't sent later.
 */
#include "game/services/Analytics.h"

#include <algorithm>

#include "engine/LocalAnalyticsTracker.h"
#include "engine/Settings.h"

namespace game {

Analytics& Analytics::getInstance() {
    static Analytics a;
    return a;
}

void Analytics::trackScreen(const std::string& name) {
    screens_.push_back(name);
    if (!tracker_) return;
    eng::AnalyticsHit hit;
    hit.kind = eng::AnalyticsHit::Kind::ScreenView;
    hit.screen = name;
    tracker_->send(std::move(hit));
}

void Analytics::logEvent(const std::string& category, const std::string& action, const std::string& label,
                         double value) {
    events_.push_back({category, action, label, value});
    if (!tracker_) return;
    // The kind is left at the hit's default here, while trackScreen sets it to ScreenView.
    eng::AnalyticsHit hit;
    hit.category = category;
    hit.action = action;
    hit.label = label;
    hit.value = value;
    tracker_->send(std::move(hit));
}

void Analytics::openLog(const std::string& dataDir) {
    eng::LocalAnalyticsTracker::Options o;
    o.dir = dataDir;
    o.trackingId = eng::Settings::text("analyticsTrackingId");
    // Raised to at least 1 before the cast, as a negative setting would become a huge unsigned
    // limit: -1 gives 1.
    o.maxBytes = static_cast<std::uintmax_t>(std::max(1, eng::Settings::integer("analyticsLogMaxBytes", 262144)));
    o.keepFiles = std::max(0, eng::Settings::integer("analyticsLogFiles", 4));
    tracker_ = std::make_shared<eng::LocalAnalyticsTracker>(o);
}

std::vector<Analytics::Record> Analytics::takeEvents() {
    std::vector<Record> out;
    // The swap hands over the records without copying them and leaves the list empty for the next
    // call.
    out.swap(events_);
    return out;
}

void Analytics::resetForTests() {
    auto& a = getInstance();
    a.screens_.clear();
    a.events_.clear();
    a.tracker_.reset();
}

}  // namespace game
