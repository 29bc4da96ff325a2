#pragma once

#include <set>
#include <vector>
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
    // The payload files waiting, oldest name first.
    std::vector<std::string> waiting();

    std::string dir_, appId_, senderId_;
    bool autoRegister_ = false;
    std::set<std::string> atStart_;
    std::set<std::string> faulty_;  // files said to be faulty, not tried again this run
    bool toldUnreadable_ = false;
};

}  // namespace eng
