#pragma once

#include <string>

#include "Events.h"

namespace eng {

// A push-notification service. Each delivery raises `received` (the application is
// in the foreground) or `resumed` (it was started from the notification) with the
// payload's raw text.
class PushNotifications {
public:
    virtual ~PushNotifications() = default;
    virtual void init(const std::string& appId, const std::string& senderId, bool autoRegister) = 0;
    // Delivers what has arrived; called between display frames.
    virtual void poll() = 0;

    Signal<const std::string&> received;
    Signal<const std::string&> resumed;
};

}  // namespace eng
