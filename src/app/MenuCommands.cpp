/*
 * Adds commands that raise local and push notification events with a given payload, and a dump of
 * the local notifications still scheduled. The events reach whatever listens to the services, so
 * the game's own handlers run.
 */
#include "app/HarnessCommands.h"

#include "game/progress/Notifications.h"

namespace app {

using nlohmann::json;
using game::Notifications;

void addMenuCommands(eng::Harness& h) {
    // Both deliver through the services' own events, as the platform would.
    h.addCommand("notify-local", [&h](const std::string& a) {
        if (a.empty()) h.malformed("notify-local takes a payload");
        // Without a local service the command does nothing and the script goes on; only an empty
        // payload is an error.
        if (auto* local = Notifications::getInstance().local()) local->received.emit(a);
    });
    h.addCommand("push", [&h](const std::string& a) {
        if (a.empty()) h.malformed("push takes a payload");
        if (auto* push = Notifications::getInstance().push()) push->received.emit(a);
    });
    h.addDump("notifications", [](const std::string&) -> json {
        json out = json::array();
        if (auto* local = Notifications::getInstance().local())
            for (auto& n : local->scheduled())
                out.push_back({{"id", n.id},
                               {"due", n.dueMs},
                               {"title", n.title},
                               {"message", n.message},
                               {"payload", n.payload}});
        return out;
    });
}

}  // namespace app
