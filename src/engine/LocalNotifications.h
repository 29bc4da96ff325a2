#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Events.h"

namespace eng {

// One scheduled local notification. `dueMs` is wall-clock time in milliseconds since
// the epoch; `payload` is the text handed back when it is delivered.
struct LocalNotification {
    int id = 0;
    std::int64_t dueMs = 0;
    std::string title, message, text, payload;
};

// The device's local notifications: scheduled by id, delivered by raising `received`
// (the application is running) or `resumed` (it was started from the notification).
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Replaces any notification of the same id.
    virtual void schedule(const LocalNotification& n) = 0;
    virtual void cancel(int id) = 0;
    virtual std::vector<LocalNotification> scheduled() const = 0;
    // Delivers what has fallen due; called between display frames.
    virtual void poll() = 0;

    Signal<const std::string&> received;
    Signal<const std::string&> resumed;
};

}  // namespace eng
