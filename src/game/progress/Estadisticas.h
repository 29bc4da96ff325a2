#pragma once

#include <string>

namespace game {

// Six lifetime counters, loaded once and written through on every change.
class Estadisticas {
public:
    static int wins;
    static int losses;
    static int tournamentWins;
    static int days;
    static int useless;
    static int perfects;

    // Loads every counter; a missing key is written as 0.
    static void init();
    // Names other than the six counters are ignored.
    static void addTo(const std::string& name, int amount = 1);
};

}  // namespace game
