#pragma once

#include "game/levels/Level.h"
#include "game/tournament/Tournament.h"

namespace game {

// A match of the tournament: the next pairing of the bracket, the first on the left.
// Its end writes the result into the tournament and returns to the bracket; no prize,
// no statistics, no end buttons.
class LevelTournament : public Level {
public:
    // The tournament record (see Tournament::fromJson).
    explicit LevelTournament(const nlohmann::json& params = nullptr);

    std::string className() const override { return "LevelTournament"; }
    std::string analyticsName() const override { return "tournament::LevelTournament"; }

    void endMatch() override;

    Tournament tournament;

    const char* typeName() const override { return "LevelTournament"; }

private:
    static nlohmann::json matchParams(const nlohmann::json& params);
};

}  // namespace game
