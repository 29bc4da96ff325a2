#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "app/HarnessCommands.h"
#include "game/levels/Level.h"
#include "game/levels/states/State.h"
#include "game/services/Multiplayer.h"
#include "game/shell/Game.h"

namespace app {

using nlohmann::json;

namespace {

// The running match state's class, or empty.
std::string matchState() {
    auto* level = dynamic_cast<game::Level*>(game::Game::instance ? game::Game::instance->currentScreen() : nullptr);
    return level && level->_currentState ? level->_currentState->className() : "";
}

// Frames at the display's pace until `ms` have passed on the wall clock or `done`.
void realTimeFrames(eng::Harness& h, double ms, const std::function<bool()>& done) {
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(1000000 / 60);
    const auto end = clock::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000));
    auto next = clock::now();
    while (clock::now() < end && !done()) {
        h.frames(1);
        next += frame;
        std::this_thread::sleep_until(next);
    }
}

// "MS [NAME]": milliseconds, then an optional class name.
bool parseWait(const std::string& args, double& ms, std::string& name) {
    std::istringstream in(args);
    if (!(in >> ms) || ms < 0) return false;
    in >> name;
    std::string extra;
    return !(in >> extra);
}

}  // namespace

void addOnlineCommands(eng::Harness& h) {
    h.addDump("online", [](const std::string&) -> json { return game::Multiplayer::getInstance().dump(); });

    // The service answers in real time: frames at the display's pace, until the time
    // is up or the screen of the given class shows (it fails if it does not).
    h.addCommand("online-wait", [&h](const std::string& args) {
        double ms;
        std::string screen;
        if (!parseWait(args, ms, screen)) h.malformed("online-wait takes milliseconds and an optional screen class");
        realTimeFrames(h, ms, [&screen] { return !screen.empty() && currentClass() == screen; });
        if (!screen.empty() && currentClass() != screen)
            h.fail("online-wait: the screen is " + currentClass() + ", not " + screen);
    });
    // The same, until the match runs the state of that class (Ready, GamePlay, EndFight).
    h.addCommand("online-wait-state", [&h](const std::string& args) {
        double ms;
        std::string state;
        if (!parseWait(args, ms, state) || state.empty())
            h.malformed("online-wait-state takes milliseconds and a match state class");
        realTimeFrames(h, ms, [&state] { return matchState() == state; });
        if (matchState() != state) h.fail("online-wait-state: the match runs " + matchState() + ", not " + state);
    });
    // The same, until the client's status is the one given (as `dump online` names it).
    h.addCommand("online-wait-status", [&h](const std::string& args) {
        double ms;
        std::string status;
        if (!parseWait(args, ms, status) || status.empty())
            h.malformed("online-wait-status takes milliseconds and a status");
        auto now = [] { return std::string(game::Multiplayer::statusName(game::Multiplayer::getInstance().status())); };
        realTimeFrames(h, ms, [&] { return now() == status; });
        if (now() != status) h.fail("online-wait-status: the client is " + now() + ", not " + status);
    });
    // The same, until an update arrives whose state letter, as the service sends it, is
    // the one given: what the other player does, seen as the game sees it.
    h.addCommand("online-wait-letter", [&h](const std::string& args) {
        double ms;
        std::string letter;
        if (!parseWait(args, ms, letter) || letter.empty())
            h.malformed("online-wait-letter takes milliseconds and a state letter");
        auto& client = game::Multiplayer::getInstance();
        const unsigned long seen = client.updates();
        auto now = [&client] {
            const json& last = client.lastUpdate();
            return last.is_array() ? last[0].get<std::string>() : std::string();
        };
        realTimeFrames(h, ms, [&] { return client.updates() != seen && now() == letter; });
        if (client.updates() == seen || now() != letter)
            h.fail("online-wait-letter: the last update shows " + now() + ", not " + letter);
    });
}

}  // namespace app
