/*
 * Adds a dump for each of two mini-games. Both get their screen through one checked lookup, which
 * stops the script on a wrong screen, and then copy its fields into JSON.
 */
#include "app/HarnessCommands.h"

#include "game/screens/Flappy.h"
#include "game/screens/PenChallenge.h"
#include "game/shell/Game.h"

namespace app {

using nlohmann::json;
using namespace game;

namespace {
// Never hands back null, provided fail() does not return; callers dereference the result
// unchecked. The name serves twice in the message: "dump pen: the current screen is not pen".
template <class S>
S* current(eng::Harness& h, const char* what) {
    auto* s = dynamic_cast<S*>(Game::instance ? Game::instance->currentScreen() : nullptr);
    if (!s) h.fail(std::string("dump ") + what + ": the current screen is not " + what);
    return s;
}

json optional(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }
}  // namespace

void addMiniGameCommands(eng::Harness& h) {
    h.addDump("flappy", [&h](const std::string&) -> json {
        auto& logic = *current<Flappy>(h, "flappy")->_logic;
        return {{"score", logic.score},
                {"vspeed", logic.vspeed},
                {"x", logic.bird->getX()},
                {"y", logic.bird->getY()},
                {"rotation", logic.bird->getRotation()},
                {"obstacles", logic.obstacles.size()},
                {"loose", logic.loose},
                {"intro", logic.intro}};
    });
    h.addDump("pen", [&h](const std::string&) -> json {
        auto* pen = current<PenChallenge>(h, "pen");
        // "started" only tells whether a start time is set, and "time" is null while it has no
        // value.
        return {{"currentPen", pen->currentPen},
                {"countTop", pen->countTop},
                {"countClick", pen->countClick},
                {"started", pen->startTime.has_value()},
                {"finished", pen->finished},
                {"time", optional(pen->time)}};
    });
}

}  // namespace app
