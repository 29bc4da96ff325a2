#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/tournament/TPlayer.h"

namespace game {

// The record the tournament screens hand on: the participants in bracket order. The
// eight entrants stand at 0 to 7; each decided match appends its winner, so the length
// says which match is next and 15 means a champion stands at position 14.
struct Tournament {
    static constexpr size_t ENTRANTS = 8;
    static constexpr size_t FINISHED = 15;

    std::vector<TPlayerPtr> players;

    // {"players": [{"skin": id, "name": text, "ai": bool, "looser": bool}, ...]}; an
    // unknown skin id gives character 0, a missing name the character's name, and
    // control characters are dropped from names.
    static Tournament fromJson(const nlohmann::json& params);
    nlohmann::json toJson() const;

    bool over() const { return players.size() >= FINISHED; }
    // The next match m is fought between positions 2m and 2m + 1.
    size_t nextMatch() const { return players.size() - ENTRANTS; }
    std::pair<TPlayerPtr, TPlayerPtr> nextPair() const;
    // The loser is marked knocked out at its position and a fresh copy of the winner
    // moves on to the next position.
    void decide(bool leftWon);

    // Repeatedly takes the element at round(r x (n - 1)) of the n remaining, r drawn
    // from the game's random source.
    static std::vector<TPlayerPtr> shuffle(std::vector<TPlayerPtr> list);
};

}  // namespace game
