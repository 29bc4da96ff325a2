#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnalyticsTracker.h"

namespace game {

// The analytics adapter: screen views and events go to the tracker (the local log in
// the data folder once start-up has opened it). It also keeps what it sent, for the
// harness and the tests.
class Analytics {
public:
    struct Record {
        std::string category, action, label;
        double value = 0;
    };

    static Analytics& getInstance();
    void trackScreen(const std::string& name);
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  double value);

    // Start-up: sends from now on to the local log in the data folder, with the
    // tracking id and the size limits of the settings.
    void openLog(const std::string& dataDir);
    // Sends from now on to this tracker (null: none).
    void setTracker(std::shared_ptr<eng::AnalyticsTracker> tracker) { tracker_ = std::move(tracker); }

    const std::vector<std::string>& screens() const { return screens_; }
    // The events since the last call.
    std::vector<Record> takeEvents();

    static void resetForTests();

private:
    std::vector<std::string> screens_;
    std::vector<Record> events_;
    std::shared_ptr<eng::AnalyticsTracker> tracker_;
};

}  // namespace game
