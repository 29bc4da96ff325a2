#include "Utils.h"

#include "engine/Clock.h"
#include "engine/TextField.h"
#include "game/shell/Tessal.h"

namespace game {

bool Utils::isNewDay() {
    // Only the day of the month counts: the 5th of two different months is the same day.
    const std::int64_t today = eng::Clock::today().day;
    Tessal& store = Tessal::getInstance();
    if (store.existSO("day") && eng::toInt(store.loadSO("day")) == today) return false;
    store.saveSO("day", today);
    return true;
}

void Utils::setLabel(const std::string& text, eng::TextField& field) { field.setText(text); }

}  // namespace game
