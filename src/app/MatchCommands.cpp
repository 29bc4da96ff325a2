/*
 * Adds the "level" dump, a JSON snapshot of the running match. It reads the fields of the current
 * screen directly, then adds details of the match state, the pause flag and both players. Nothing
 * is changed, so a script may take it between any two frames.
 */
#include "app/HarnessCommands.h"

#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/popups/PauseManager.h"
#include "game/shell/Game.h"

namespace app {

using nlohmann::json;
using namespace game;

void addMatchCommands(eng::Harness& h) {
    h.addDump("level", [&h](const std::string&) -> json {
        auto* level = dynamic_cast<Level*>(Game::instance ? Game::instance->currentScreen() : nullptr);
        // Relies on fail() not returning: the level is dereferenced straight after.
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
        // "ls" and "rs" belong to the fighting state, so the keys are absent in other states, and
        // a script must not expect them there.
        if (auto* play = dynamic_cast<GamePlay*>(level->_currentState.get())) {
            out["ls"] = static_cast<int>(play->ls);
            out["rs"] = static_cast<int>(play->rs);
        }
        // Worked out from the two counts by the game's own rule, not read from a stored flag.
        out["matchOver"] = rules::Rounds::matchDecided(level->cantLeft, level->cantRight);
        out["state"] = level->_currentState ? json(level->_currentState->className()) : json(nullptr);
        out["paused"] = PauseManager::getInstance().pause;
        // A player without a skin gives null, but the player itself must exist.
        auto player = [](const TPlayerPtr& t) {
            return json{{"skin", t->skin ? json(t->skin->id) : json(nullptr)}, {"name", t->name}, {"ai", t->ai}};
        };
        out["p1"] = player(level->player1);
        out["p2"] = player(level->player2);
        out["prize"] = level->_prize;
        return out;
    });
}

}  // namespace app
