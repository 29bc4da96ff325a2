/*
 * Registers text commands and JSON dumps through which a harness drives the running game and
 * inspects it. Commands parse one argument string and then act on the root or the store, and dumps
 * read the same shared objects: Game::instance, Tessal, PauseManager, Analytics and the audio log.
 * Bad arguments go to malformed, and unmet expectations go to fail. The root may not exist yet, so
 * each use of Game::instance tests it first.
 */
#include "game/shell/HarnessCommands.h"

#include <cmath>

#include "engine/Audio.h"
#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/popups/PauseManager.h"
#include "game/services/Analytics.h"
#include "game/shell/Game.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shell/Tessal.h"

namespace game {

using nlohmann::json;

namespace {
// Pairs the value with its type name, so a reader can tell how it is stored. An alternative other
// than the four tested here gets a null value.
json typed(const eng::Value& v) {
    json j = {{"type", eng::typeName(v)}};
    if (auto* b = std::get_if<bool>(&v)) j["value"] = *b;
    else if (auto* i = std::get_if<std::int64_t>(&v)) j["value"] = *i;
    else if (auto* d = std::get_if<double>(&v)) j["value"] = *d;
    else if (auto* s = std::get_if<std::string>(&v)) j["value"] = *s;
    else j["value"] = nullptr;
    return j;
}

// An empty result stands for both "no root" and "no current screen"; callers turn it into "none"
// or null.
std::string currentClass() {
    auto* s = Game::instance ? Game::instance->currentScreen() : nullptr;
    return s ? s->className() : "";
}
}  // namespace

void addGameCommands(eng::Harness& h) {
    // Splits at the first space only, so the JSON may contain spaces: "Menu {"a": 1}" gives the
    // class "Menu" and the object {"a": 1}. Without a space, substr takes the whole text and
    // params stays null.
    h.addCommand("open", [&h](const std::string& a) {
        auto sp = a.find(' ');
        std::string cls = a.substr(0, sp);
        if (cls.empty()) h.malformed("open takes a screen class");
        if (!ScreenRegistry::has(cls)) h.malformed("no screen class " + cls);
        json params = nullptr;
        if (sp != std::string::npos) {
            // The false argument turns off exceptions, so bad JSON comes back as a discarded
            // value, tested on the next line.
            params = json::parse(a.substr(sp + 1), nullptr, false);
            if (params.is_discarded() || !params.is_object()) h.malformed("the parameter must be a JSON object");
        }
        // This is a request, not an immediate swap: the root ignores it while a transition runs,
        // and the new screen arrives in the middle of the transition.
        if (Game::instance) Game::instance->goToScreen(cls, params);
    });
    h.addCommand("expect-screen", [&h](const std::string& a) {
        if (a.empty()) h.malformed("expect-screen takes a screen class");
        std::string found = currentClass();
        if (found != a) h.fail("expected screen " + a + ", found " + (found.empty() ? "none" : found));
    });
    h.addCommand("store-set", [&h](const std::string& a) {
        auto sp = a.find(' ');
        if (sp == std::string::npos) h.malformed("store-set takes KEY JSON");
        std::string key = a.substr(0, sp);
        // Unparsable text gives a discarded value, which fails each type test below and so ends at
        // malformed, as do null, arrays and objects.
        json v = json::parse(a.substr(sp + 1), nullptr, false);
        eng::Value value;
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
    h.addDump("level", [&h](const std::string&) -> json {
        // The cast gives null both for a missing screen and for a screen that is not a Level. The
        // lines below dereference level, so they rely on fail not returning.
        auto* level = dynamic_cast<Level*>(Game::instance ? Game::instance->currentScreen() : nullptr);
        if (!level) h.fail("dump level: the current screen is not a match");
        json out = {{"healthLeft", level->healthLeft},
                    {"healthRight", level->healthRight},
                    {"fuerzaLeft", level->fuerzaLeft},
                    {"fuerzaRight", level->fuerzaRight},
                    {"cantLeft", level->cantLeft},
                    {"cantRight", level->cantRight},
                    {"ganador", level->ganador.empty() ? json(nullptr) : json(level->ganador)},
                    {"comboL", level->comboL},
                    {"comboR", level->comboR},
                    {"maxComboL", level->maxComboL},
                    {"maxComboR", level->maxComboR},
                    {"cantFirstHitLeft", level->cantFirstHitLeft},
                    {"cantFirstHitRight", level->cantFirstHitRight},
                    {"perfectLeft", level->perfectLeft},
                    {"perfectRight", level->perfectRight}};
        // The "ls" and "rs" keys exist only while the match is in its GamePlay state; a reader
        // must expect them to be missing otherwise.
        if (auto* play = dynamic_cast<GamePlay*>(level->_currentState.get())) {
            out["ls"] = static_cast<int>(play->ls);
            out["rs"] = static_cast<int>(play->rs);
        }
        // Computed here from the two counts: 2 to 1 is over, 1 to 1 is not.
        out["matchOver"] = level->cantLeft >= 2 || level->cantRight >= 2;
        out["state"] = level->_currentState ? json(level->_currentState->className()) : json(nullptr);
        out["paused"] = PauseManager::getInstance().pause;
        return out;
    });
    // The 1e15 bound keeps the cast to 64 bits in range. For example, 3.0 prints as 3, while 2.5
    // and an infinite value stay doubles.
    h.addDump("analytics", [](const std::string&) -> json {
        json out = json::array();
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

}  // namespace game
