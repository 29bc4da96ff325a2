#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/LocalNotifications.h"
#include "engine/PushNotifications.h"
#include "engine/Timer.h"

namespace game {

// Ring gifts that come by notification: the one-day local reminder of 1000 rings and
// push notifications whose payload carries a gift. Gifts are paid with a floating
// notice over whatever screen is showing.
class Notifications {
public:
    static constexpr int ONE_DAY_NOTIFICATION_ID = 1;
    static constexpr int ONE_DAY_RINGS = 1000;
    static constexpr std::int64_t ONE_DAY_MS = 24LL * 60 * 60 * 1000;
    // A larger gift is taken for a faulty payload and pays nothing.
    static constexpr std::int64_t MAX_GIFT = 1000000;
    static constexpr double POLL_MS = 500;

    static Notifications& getInstance();
    // Start-up: sets up the services on the data folder, so that a notification that
    // started the game is heard. `now` gives wall-clock milliseconds (tests pin it).
    static void create(std::function<std::int64_t()> now = {});
    // Drops the services and the instance.
    static void resetForTests();

    void addRings(int amount);
    void scheduleOneDayNotification();
    void resetOneDayNotification();
    void showFloat(const std::string& text);

    // The handlers, given the raw payload text.
    void onPush(const std::string& payload);
    void onLocal(const std::string& payload);
    // The ring gift a payload carries (none when it carries none); `why` tells what is
    // wrong with one that must pay nothing.
    static std::optional<std::int64_t> pushRings(const std::string& payload, std::string& why);
    static std::optional<std::int64_t> localRings(const std::string& payload, std::string& why);

    // Delivers what is due; also run every POLL_MS of game time.
    void poll();
    eng::LocalNotifications* local() const { return local_.get(); }
    eng::PushNotifications* push() const { return push_.get(); }

private:
    Notifications() = default;
    void setUp(std::function<std::int64_t()> now);
    void pay(std::optional<std::int64_t> rings, const std::string& why, const char* source);

    std::unique_ptr<eng::PushNotifications> push_;
    std::unique_ptr<eng::LocalNotifications> local_;
    std::function<std::int64_t()> now_;
    eng::TimerPtr pollTimer_;
    eng::Subscription subs_[4];
};

}  // namespace game
