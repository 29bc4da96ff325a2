/*
 * Registers a "tournament" dump with the harness that reports the current screen's tournament as
 * JSON. The handler tries the screen types in turn: three of them hold a tournament, which one
 * shared helper turns into players, an over flag and the next pair, while the setup screen gives
 * its player slots and selection instead. Any other screen, or no game at all, makes the dump
 * fail.
 */
#include "app/HarnessCommands.h"

#include "game/screens/CreateTournament.h"
#include "game/screens/NextMatch.h"
#include "game/screens/TableTournament.h"
#include "game/shell/Game.h"
#include "game/tournament/LevelTournament.h"

namespace app {

using nlohmann::json;
using namespace game;

namespace {

// An empty slot becomes null, so the arrays keep their places; a player without a skin reports
// skin 0.
json player(const TPlayerPtr& p) {
    if (!p) return nullptr;
    return {{"name", p->name}, {"skin", p->skin ? p->skin->id : 0}, {"ai", p->ai}, {"looser", p->looser}};
}

json bracket(const Tournament& t) {
    json players = json::array();
    for (auto& p : t.players) players.push_back(player(p));
    json out = {{"players", players}, {"over", t.over()}};
    auto [left, right] = t.nextPair();
    if (left) {
        // Match m maps to the indices 2m and 2m + 1, so match 3 gives [6, 7]. With no left player
        // there is no next match to ask for.
        size_t m = t.nextMatch();
        out["next"] = {2 * m, 2 * m + 1};
    } else {
        out["next"] = nullptr;
    }
    return out;
}

}  // namespace

void addTournamentCommands(eng::Harness& h) {
    h.addDump("tournament", [&h](const std::string&) -> json {
        Screen* screen = Game::instance ? Game::instance->currentScreen() : nullptr;
        if (auto* table = dynamic_cast<TableTournament*>(screen)) return bracket(table->tournament);
        if (auto* next = dynamic_cast<NextMatch*>(screen)) {
            json out = bracket(next->tournament);
            out["readyLeft"] = next->readyLeft;
            out["readyRight"] = next->readyRight;
            return out;
        }
        if (auto* level = dynamic_cast<LevelTournament*>(screen)) return bracket(level->tournament);
        if (auto* setup = dynamic_cast<CreateTournament*>(screen)) {
            json slots = json::array();
            for (auto& p : setup->_players) slots.push_back(player(p));
            return {{"slots", slots}, {"selected", setup->_selected}, {"groupIndex", setup->groupIndex}};
        }
        h.fail("dump tournament: the current screen is not a tournament screen");
    });
}

}  // namespace app
