#pragma once

#include <set>
#include <string>

#include "PushNotifications.h"

namespace eng {

// Push notifications delivered through an inbox folder: each payload file dropped
// there is received while the application runs, or delivered as `resumed` at the
// first poll after the next start, and then removed. Names starting with "." are
// files still being written and wait. A file that is not JSON is kept aside.
class InboxPushNotifications : public PushNotifications {
public:
    static constexpr const char* FOLDER = "inbox";

    explicit InboxPushNotifications(const std::string& dataDir);
    void init(const std::string& appId, const std::string& senderId, bool autoRegister) override;
    void poll() override;

    const std::string& folder() const { return dir_; }
    const std::string& appId() const { return appId_; }

private:
    std::string dir_, appId_, senderId_;
    bool autoRegister_ = false;
    std::set<std::string> atStart_;
};

}  // namespace eng
