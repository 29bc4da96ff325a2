#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LocalNotifications.h"

namespace eng {

// Local notifications kept in a file of a data folder, so that they survive a restart.
// One that falls due while the application runs is `received`; one that fell due while
// it was closed is delivered as `resumed` at the first poll after the next start.
class FolderLocalNotifications : public LocalNotifications {
public:
    using Now = std::function<std::int64_t()>;
    static constexpr const char* FILE_NAME = "notifications.json";

    // `now` gives wall-clock milliseconds since the epoch (default: the system clock).
    explicit FolderLocalNotifications(const std::string& dir, Now now = {});

    void schedule(const LocalNotification& n) override;
    void cancel(int id) override;
    std::vector<LocalNotification> scheduled() const override { return list_; }
    void poll() override;

    static std::int64_t systemNow();

private:
    void load();
    void save();

    std::string path_;
    Now now_;
    std::vector<LocalNotification> list_;
    std::vector<int> dueAtStart_;
    bool toldUnsaved_ = false;
};

}  // namespace eng
