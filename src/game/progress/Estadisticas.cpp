/*
 * Keeps the counters in memory in step with the store, using one table that pairs each key with
 * its variable. init has to run before addTo, because addTo adds to the value in memory and would
 * otherwise save a sum begun at 0 over the stored one.
 */
#include "game/progress/Estadisticas.h"

#include <cstdint>

#include "engine/Value.h"
#include "game/shell/Tessal.h"

namespace game {

int Estadisticas::wins = 0;
int Estadisticas::losses = 0;
int Estadisticas::tournamentWins = 0;
int Estadisticas::days = 0;
int Estadisticas::useless = 0;
int Estadisticas::perfects = 0;

namespace {

struct Counter {
    const char* key;
    int* value;
};

// The store key of each counter is its own name.
const Counter kCounters[] = {
    {"wins", &Estadisticas::wins},
    {"losses", &Estadisticas::losses},
    {"tournamentWins", &Estadisticas::tournamentWins},
    {"days", &Estadisticas::days},
    {"useless", &Estadisticas::useless},
    {"perfects", &Estadisticas::perfects},
};

}  // namespace

void Estadisticas::init() {
    Tessal& store = Tessal::getInstance();
    for (const Counter& c : kCounters) {
        if (!store.existSO(c.key)) store.saveSO(c.key, std::int64_t{0});
        *c.value = eng::clampToInt(eng::toInt(store.loadSO(c.key)));
    }
}

// The sum is formed in 64 bits, so adding to a counter near INT_MAX cannot overflow before
// clampToInt narrows it.
void Estadisticas::addTo(const std::string& name, int amount) {
    for (const Counter& c : kCounters) {
        if (name != c.key) continue;
        *c.value = eng::clampToInt(std::int64_t{*c.value} + amount);
        Tessal::getInstance().saveSO(c.key, std::int64_t{*c.value});
        return;
    }
}

}  // namespace game
