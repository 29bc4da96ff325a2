/*
 * Turns a running match into JSON for the `level` dump. The command finds the match through the
 * game's current screen and hands it to levelDump, which reads the fields directly and changes
 * nothing. Values that do not exist at that moment become null or are left out.
 */
#include "app/HarnessCommands.h"

#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/popups/PauseManager.h"
#include "game/shell/Game.h"

namespace app {

using nlohmann::json;
using namespace game;

json levelDump(const Level& match) {
    // An empty `ganador` is written as null, so a script can tell "no value" without comparing
    // strings.
    json out = {{"healthLeft", match.healthLeft},
                {"healthRight", match.healthRight},
                {"fuerzaLeft", match.fuerzaLeft},
                {"fuerzaRight", match.fuerzaRight},
                {"cantLeft", match.cantLeft},
                {"cantRight", match.cantRight},
                {"ganador", match.ganador.empty() ? json(nullptr) : json(match.ganador)},
                {"comboL", match.comboL},
                {"comboR", match.comboR},
                {"maxComboL", match.maxComboL},
                {"maxComboR", match.maxComboR},
                {"cantFirstHitLeft", match.cantFirstHitLeft},
                {"cantFirstHitRight", match.cantFirstHitRight},
                {"perfectLeft", match.perfectLeft},
                {"perfectRight", match.perfectRight}};
    // `ls` and `rs` belong to the GamePlay state alone: in another state, or with none, the cast
    // gives null and both keys are absent from the dump.
    if (auto* play = dynamic_cast<GamePlay*>(match._currentState.get())) {
        out["ls"] = static_cast<int>(play->ls);
        out["rs"] = static_cast<int>(play->rs);
    }
    // Worked out from the two counts at each dump, not read from a stored flag.
    out["matchOver"] = rules::Rounds::matchDecided(match.cantLeft, match.cantRight);
    out["state"] = match._currentState ? json(match._currentState->className()) : json(nullptr);
    out["paused"] = PauseManager::getInstance().pause;
    auto player = [](const TPlayerPtr& t) {
        return json{{"skin", t->skin ? json(t->skin->id) : json(nullptr)}, {"name", t->name}, {"ai", t->ai}};
    };
    out["p1"] = player(match.player1);
    out["p2"] = player(match.player2);
    out["prize"] = match._prize;
    return out;
}

void addMatchCommands(eng::Harness& h) {
    h.addDump("level", [&h](const std::string&) -> json {
        // Casting null gives null, so no game, no screen and a screen of another kind all end in
        // the same message. Screens derived from Level pass.
        auto* level = dynamic_cast<Level*>(Game::instance ? Game::instance->currentScreen() : nullptr);
        if (!level) h.fail("dump level: the current screen is not a match");
        return levelDump(*level);
    });
}

}  // namespace app
