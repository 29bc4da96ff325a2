/*
 * Adds the general commands: opening and checking screens, writing to the store, and dumping the
 * screen, sounds, store and analytics. Arguments are split at the first space, and a bad one is
 * reported through malformed(), which must not return because the code after it relies on the
 * check. Stored values keep their type on the way in and out, so a script can tell an integer from
 * a real.
 */
#include "app/HarnessCommands.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/Audio.h"
#include "game/services/Analytics.h"
#include "game/shell/Game.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shell/Tessal.h"

namespace app {

using nlohmann::json;
using namespace game;

namespace {
// Writes the type next to the value, because JSON alone may not show which kind was stored. A kind
// not tested here gives null.
json typed(const eng::Value& v) {
    json j = {{"type", eng::typeName(v)}};
    if (auto* b = std::get_if<bool>(&v)) j["value"] = *b;
    else if (auto* i = std::get_if<std::int64_t>(&v)) j["value"] = *i;
    else if (auto* d = std::get_if<double>(&v)) j["value"] = *d;
    else if (auto* s = std::get_if<std::string>(&v)) j["value"] = *s;
    else j["value"] = nullptr;
    return j;
}

}  // namespace

void addShellCommands(eng::Harness& h) {
    // Takes a class and optional JSON parameters, as in: open Menu {"a":1}. Both are checked
    // before the game is looked at, so a bad line fails even when there is no game to act on.
    h.addCommand("open", [&h](const std::string& a) {
        auto sp = a.find(' ');
        std::string cls = a.substr(0, sp);
        if (cls.empty()) h.malformed("open takes a screen class");
        if (!ScreenRegistry::has(cls)) h.malformed("no screen class " + cls);
        json params = nullptr;
        if (sp != std::string::npos) {
            // With exceptions turned off a syntax error yields a discarded value, tested on the
            // next line. Arrays and plain values are turned down too.
            params = json::parse(a.substr(sp + 1), nullptr, false);
            if (params.is_discarded() || !params.is_object()) h.malformed("the parameter must be a JSON object");
        }
        if (!Game::instance) return;
        // The screen manager drops a change asked for while another one runs.
        if (Game::instance->transitionRunning())
            std::fprintf(stderr, "wrendle: script line %d: open %s refused: a screen change is already running\n",
                         h.line(), cls.c_str());
        else
            Game::instance->goToScreen(cls, params);
    });
    // Compares at this moment without waiting, so a change still running may leave the old screen
    // to be found.
    h.addCommand("expect-screen", [&h](const std::string& a) {
        if (a.empty()) h.malformed("expect-screen takes a screen class");
        std::string found = currentClass();
        if (found != a) h.fail("expected screen " + a + ", found " + (found.empty() ? "none" : found));
    });
    h.addCommand("store-set", [&h](const std::string& a) {
        auto sp = a.find(' ');
        if (sp == std::string::npos) h.malformed("store-set takes KEY JSON");
        std::string key = a.substr(0, sp);
        std::string text = a.substr(sp + 1);
        json v = json::parse(text, nullptr, false);
        // An integer past 64 bits is read as unsigned, or as a real when longer still.
        bool integral = text.find_first_of(".eE") == std::string::npos;
        // Without this an integer too large would be stored as another number. 9223372036854775808
        // is read as unsigned and exceeds the limit by one; a longer one becomes a real, which the
        // missing point and exponent give away. 1e3 has an exponent and passes as a real.
        if ((v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX) || (v.is_number_float() && integral))
            h.malformed("store-set takes an integer from " + std::to_string(INT64_MIN) + " to " +
                        std::to_string(INT64_MAX));
        eng::Value value;
        // Integers are tested before numbers in general, or 5 would be stored as a real. Text that
        // failed to parse matches no branch and is malformed, as are null, arrays and objects.
        if (v.is_boolean()) value = v.get<bool>();
        else if (v.is_number_integer()) value = v.get<std::int64_t>();
        else if (v.is_number()) value = v.get<double>();
        else if (v.is_string()) value = v.get<std::string>();
        else h.malformed("store-set takes a boolean, a number or a text");
        Tessal::getInstance().saveSO(key, value);
    });
    h.addDump("screen", [](const std::string&) -> json {
        std::string cls = currentClass();
        return {{"screen", cls.empty() ? json(nullptr) : json(cls)},
                {"transition", Game::instance && Game::instance->transitionRunning()}};
    });
    h.addDump("sounds", [](const std::string&) -> json {
        json out = json::array();
        for (auto& p : eng::Audio::takePlays())
            out.push_back({{"asset", p.asset}, {"player", p.player}, {"volume", p.volume}});
        return out;
    });
    h.addDump("store", [](const std::string&) -> json {
        json out = json::object();
        for (auto& [k, v] : Tessal::getInstance().store().all()) out[k] = typed(v);
        return out;
    });
    h.addDump("analytics", [](const std::string&) -> json {
        json out = json::array();
        // A value of 3.0 prints as 3 and 2.5 stays as it is. The 1e15 bound keeps the cast well
        // inside 64 bits, where a double still holds whole numbers exactly.
        for (auto& e : Analytics::getInstance().takeEvents()) {
            // Whole values print as integers, as the events are written.
            json value = e.value == std::floor(e.value) && std::abs(e.value) < 1e15
                             ? json(static_cast<std::int64_t>(e.value))
                             : json(e.value);
            out.push_back({{"category", e.category}, {"action", e.action}, {"label", e.label}, {"value", value}});
        }
        return out;
    });
}

}  // namespace app
