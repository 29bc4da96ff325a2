/*
 * Receives push and local notifications, reads a ring gift out of their JSON payload and credits
 * it. A poll timer drives both services; their received and resumed signals lead to onPush or
 * onLocal, which parse the payload and hand the result to pay. A payload has three outcomes: an
 * amount, no gift (no value and an empty why), or a refused one (no value and a filled why).
 */
#include "game/progress/Notifications.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/FolderLocalNotifications.h"
#include "engine/InboxPushNotifications.h"
#include "engine/Settings.h"
#include "game/progress/FloatNotification.h"
#include "game/progress/RingManager.h"
#include "game/services/Analytics.h"
#include "game/shell/Game.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

namespace game {

using nlohmann::json;

namespace {
std::unique_ptr<Notifications>& slot() {
    static std::unique_ptr<Notifications> n;
    return n;
}

// A gift amount: a whole number from 0 to MAX_GIFT.
std::optional<std::int64_t> giftAmount(const json& v, std::string& why) {
    // A value such as 5.0 is stored as a float and is refused here too.
    if (!v.is_number_integer()) {
        why = "rings is not a whole number";
        return std::nullopt;
    }
    // Unsigned values are compared as unsigned, because one above the int64 range could turn
    // negative when converted and slip under the limit.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(Notifications::MAX_GIFT)
                               : v.get<std::int64_t>() > Notifications::MAX_GIFT) {
        why = "rings is over a million";
        return std::nullopt;
    }
    if (!v.is_number_unsigned() && v.get<std::int64_t>() < 0) {
        why = "rings is negative";
        return std::nullopt;
    }
    return v.get<std::int64_t>();
}
}  // namespace

Notifications& Notifications::getInstance() {
    if (!slot()) create();
    return *slot();
}

void Notifications::create(std::function<std::int64_t()> now) {
    // The slot is filled before setUp, so code reached from there that calls getInstance finds
    // this instance instead of creating another.
    slot().reset(new Notifications());
    slot()->setUp(std::move(now));
}

void Notifications::resetForTests() { slot().reset(); }

void Notifications::setUp(std::function<std::int64_t()> now) {
    // An empty function means the system clock; the local service and the reminder's due time then
    // share the same source.
    now_ = now ? std::move(now) : std::function<std::int64_t()>(eng::FolderLocalNotifications::systemNow);
    const std::string dir = Tessal::dataDir();
    // The desktop's back ends always exist: push first, then the local notifications.
    push_ = std::make_unique<eng::InboxPushNotifications>(dir);
    push_->init(eng::Settings::text("pushAppId"), eng::Settings::text("pushSenderId"), true);
    subs_[0] = push_->received.connect([this](const std::string& p) { onPush(p); });
    subs_[1] = push_->resumed.connect([this](const std::string& p) { onPush(p); });
    local_ = std::make_unique<eng::FolderLocalNotifications>(dir, now_);
    subs_[2] = local_->received.connect([this](const std::string& p) { onLocal(p); });
    subs_[3] = local_->resumed.connect([this](const std::string& p) { onLocal(p); });
    pollTimer_ = eng::Timer::create(POLL_MS, 0, [this] { poll(); });
    pollTimer_->start();
}

void Notifications::poll() {
    if (push_) push_->poll();
    if (local_) local_->poll();
}

void Notifications::addRings(int amount) {
    std::string text = StringManager::getInstance().getString("FLOAT_TEXT");
    // Replaces the first placeholder, 7 characters long; a text without one is shown as it is.
    auto at = text.find("[VALUE]");
    if (at != std::string::npos) text.replace(at, 7, std::to_string(amount));
    showFloat(text);
    RingManager::addRings(amount);
}

void Notifications::showFloat(const std::string& text) {
    // Without a running Game the notice is dropped, but addRings still credits the rings.
    if (Game::instance) Game::instance->addChild(std::make_shared<FloatNotification>(text));
}

void Notifications::scheduleOneDayNotification() {
    auto& store = Tessal::getInstance();
    // onLocal sets this flag, so once a local notification has been handled the reminder is not
    // scheduled from here again.
    if (store.existSO("oneDayNot") && eng::toBool(store.loadSO("oneDayNot"))) return;
    resetOneDayNotification();
}

void Notifications::resetOneDayNotification() {
    if (!local_) return;
    // Cancelling the same id first leaves one pending reminder, and each call moves it to a full
    // day from now. This method does not look at "oneDayNot".
    local_->cancel(ONE_DAY_NOTIFICATION_ID);
    auto& strings = StringManager::getInstance();
    // The payload is {"rings":1000}, the form that localRings reads back.
    local_->schedule({ONE_DAY_NOTIFICATION_ID, now_() + ONE_DAY_MS, strings.getString("NOT_TITLE_01"),
                      strings.getString("NOT_MESSAGE_01"), "", json{{"rings", ONE_DAY_RINGS}}.dump()});
}

std::optional<std::int64_t> Notifications::pushRings(const std::string& payload, std::string& why) {
    // The false argument turns parse exceptions off; bad text gives a discarded value instead.
    json doc = json::parse(payload, nullptr, false);
    if (doc.is_discarded()) {
        why = "the payload is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("extras") || !doc["extras"].is_object() ||
        !doc["extras"].contains("custom"))
        return std::nullopt;
    const json& custom = doc["extras"]["custom"];
    if (!custom.is_string()) {
        why = "custom is not a JSON text";
        return std::nullopt;
    }
    // custom is a string that itself holds JSON, hence the second parse. If its text is
    // {"a":{"rings":50}}, the gift is 50.
    json inner = json::parse(custom.get<std::string>(), nullptr, false);
    if (inner.is_discarded()) {
        why = "custom is not JSON";
        return std::nullopt;
    }
    if (!inner.is_object() || !inner.contains("a") || !inner["a"].is_object() || !inner["a"].contains("rings"))
        return std::nullopt;
    return giftAmount(inner["a"]["rings"], why);
}

std::optional<std::int64_t> Notifications::localRings(const std::string& payload, std::string& why) {
    json doc = json::parse(payload, nullptr, false);
    if (doc.is_discarded()) {
        why = "the payload is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("rings")) return std::nullopt;
    return giftAmount(doc["rings"], why);
}

void Notifications::pay(std::optional<std::int64_t> rings, const std::string& why, const char* source) {
    // why is tested first, so callers must pass it in empty; any text in it blocks the payment.
    if (!why.empty()) {
        std::fprintf(stderr, "wrendle: a %s notification pays nothing: %s\n", source, why.c_str());
        return;
    }
    // The cast fits because giftAmount has capped the value at 1000000. A gift of 0 shows no
    // notice.
    if (rings && *rings > 0) addRings(static_cast<int>(*rings));
}

void Notifications::onPush(const std::string& payload) {
    // Logged before parsing, so payloads without a gift count as well.
    Analytics::getInstance().logEvent("Notification", "OpenOneSignal", "", 0);
    std::string why;
    auto rings = pushRings(payload, why);
    pay(rings, why, "push");
}

void Notifications::onLocal(const std::string& payload) {
    Analytics::getInstance().logEvent("Notification", "OpenOnLocal", "", 0);
    // Stored before the payload is read, so even a refused payload ends the scheduling.
    Tessal::getInstance().saveSO("oneDayNot", true);
    std::string why;
    auto rings = localRings(payload, why);
    pay(rings, why, "local");
}

}  // namespace game
