/*
 * Plays the next undecided pairing of the bracket as a level, then records the winner and hands
 * the updated record to the table screen.
 */
#include "game/tournament/LevelTournament.h"

namespace game {

// Static because the base is built before the tournament member exists, so the record is parsed
// here and again for the member.
nlohmann::json LevelTournament::matchParams(const nlohmann::json& params) {
    auto [left, right] = Tournament::fromJson(params).nextPair();
    return Level::paramsFor(left, right);
}

LevelTournament::LevelTournament(const nlohmann::json& params)
    : Level(matchParams(params)), tournament(Tournament::fromJson(params)) {}

void LevelTournament::endMatch() {
    if (tournament.over() || tournament.players.size() < Tournament::ENTRANTS) return;
    tournament.decide(ganador == "left");
    goToScreen("TableTournament", tournament.toJson());
}

}  // namespace game
