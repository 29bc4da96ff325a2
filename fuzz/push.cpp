// A push payload dropped in the inbox: read from the folder as the game reads it, then
// the ring gift it may carry, as a push and as a local notification's payload.

#include "FuzzSupport.h"

#include <filesystem>

#include "engine/InboxPushNotifications.h"
#include "game/progress/Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzz::scratch() + "/push";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    eng::InboxPushNotifications inbox(dir);
    fuzz::writeFile(inbox.folder() + "/payload.json", fuzz::text(data, size));
    std::vector<std::string> delivered;
    auto subscription = inbox.received.connect([&](const std::string& text) { delivered.push_back(text); });
    inbox.poll();
    if (delivered.size() > 1) std::abort();
    for (auto& payload : delivered) {
        if (payload != fuzz::text(data, size)) std::abort();
        std::string why;
        auto rings = game::Notifications::pushRings(payload, why);
        if (rings && (*rings < 0 || *rings > game::Notifications::MAX_GIFT)) std::abort();
    }
    std::string why;
    auto rings = game::Notifications::localRings(fuzz::text(data, size), why);
    if (rings && (*rings < 0 || *rings > game::Notifications::MAX_GIFT)) std::abort();
    return 0;
}
