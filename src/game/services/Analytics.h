#pragma once

#include <string>
#include <vector>

namespace game {

// The analytics adapter. No tracker is linked in yet, so it records what it would
// send; the harness and the tests read the record.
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

    const std::vector<std::string>& screens() const { return screens_; }
    // The events since the last call.
    std::vector<Record> takeEvents();

private:
    std::vector<std::string> screens_;
    std::vector<Record> events_;
};

}  // namespace game
