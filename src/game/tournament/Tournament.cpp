/*
 * Carries the bracket from screen to screen as JSON and advances it one match at a time. The
 * length of the player list is the only record of progress: nextPair derives the opponents from
 * it, and decide appends the winner, which moves nextPair on. Entries must therefore keep their
 * order and none may be dropped, so fromJson makes a player even of an entry that is not an
 * object.
 */
#include "game/tournament/Tournament.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Utf8.h"
#include "game/skins/SkinManager.h"

namespace game {

using nlohmann::json;

Tournament Tournament::fromJson(const json& params) {
    Tournament t;
    // Without a players array the result is an empty tournament, for which nextPair gives two
    // nulls and decide does nothing.
    if (!params.is_object() || !params.contains("players") || !params["players"].is_array()) return t;
    auto& roster = SkinManager::getInstance();
    for (const json& p : params["players"]) {
        auto player = std::make_shared<TPlayer>();
        if (p.is_object()) {
            if (p.contains("skin") && p["skin"].is_number_integer())
                player->skin = roster.getSkinById(p["skin"].get<int>());
            if (p.contains("name") && p["name"].is_string())
                player->name = eng::utf8::withoutControls(p["name"].get<std::string>());
            player->ai = p.value("ai", false);
            player->looser = p.value("looser", false);
        }
        // Falls back to character 0 and then to a blank skin, so the skin is never null when its
        // name is read below.
        if (!player->skin) player->skin = roster.getSkinById(0);
        if (!player->skin) player->skin = std::make_shared<Skin>();
        // A name that is present but not text stays empty; only an absent one is replaced.
        if (!p.is_object() || !p.contains("name")) player->name = player->skin->name;
        t.players.push_back(player);
    }
    return t;
}

json Tournament::toJson() const {
    json list = json::array();
    for (auto& p : players)
        list.push_back({{"skin", p->skin ? p->skin->id : 0}, {"name", p->name}, {"ai", p->ai}, {"looser", p->looser}});
    return {{"players", list}};
}

std::pair<TPlayerPtr, TPlayerPtr> Tournament::nextPair() const {
    if (players.size() < ENTRANTS || over()) return {nullptr, nullptr};
    // With 10 players m is 2, so positions 4 and 5 meet. The size check above keeps the unsigned
    // subtraction in nextMatch from wrapping.
    size_t m = nextMatch();
    return {players[2 * m], players[2 * m + 1]};
}

void Tournament::decide(bool leftWon) {
    auto [left, right] = nextPair();
    if (!left || !right) return;
    const TPlayerPtr& winner = leftWon ? left : right;
    (leftWon ? right : left)->looser = true;
    // A new object rather than the same pointer, so a loss in a later round marks only the later
    // position.
    players.push_back(std::make_shared<TPlayer>(winner->skin, winner->name, winner->ai));
}

std::vector<TPlayerPtr> Tournament::shuffle(std::vector<TPlayerPtr> list) {
    std::vector<TPlayerPtr> out;
    while (!list.empty()) {
        // With 8 left, a draw of 0.5 gives round(3.5) = 4. Scaling by size - 1 keeps the index at
        // or below the last element.
        auto i = static_cast<size_t>(std::lround(eng::Random::next() * static_cast<double>(list.size() - 1)));
        out.push_back(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

}  // namespace game
