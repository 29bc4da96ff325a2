#pragma once

#include <chrono>
#include <string>

namespace eng {

// One hit for an analytics service: a screen view or an event.
struct AnalyticsHit {
    enum class Kind { ScreenView, Event };
    Kind kind = Kind::Event;
    std::string screen;                   // screen views
    std::string category, action, label;  // events
    double value = 0;
    std::chrono::system_clock::time_point time = std::chrono::system_clock::now();
};

// An analytics service. send() is called on the display thread and must not wait.
class AnalyticsTracker {
public:
    virtual ~AnalyticsTracker() = default;
    virtual void send(AnalyticsHit hit) = 0;
};

}  // namespace eng
