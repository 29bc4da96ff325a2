/*
 * Small helpers for screens: a once-a-day check kept in the store, and control of the animation on
 * a thumb's costume.
 */
#include "Utils.h"

#include "engine/Clock.h"
#include "engine/MovieClip.h"
#include "engine/TextField.h"
#include "game/shell/Tessal.h"

namespace game {

// Asking uses up the answer: the first call on a day saves it and returns true, and later calls
// that day return false. A store without the key counts as a new day.
bool Utils::isNewDay() {
    // Only the day of the month counts: the 5th of two different months is the same day.
    const std::int64_t today = eng::Clock::today().day;
    Tessal& store = Tessal::getInstance();
    if (store.existSO("day") && eng::toInt(store.loadSO("day")) == today) return false;
    store.saveSO("day", today);
    return true;
}

void Utils::setLabel(const std::string& text, eng::TextField& field) { field.setText(text); }

// A missing thumb, costume or animated layer is normal and leaves everything as it was.
void Utils::changeSombreroAnimation(const std::shared_ptr<eng::MovieClip>& thumb, const std::string& label,
                                    bool andPlay) {
    if (!thumb) return;
    auto sombrero = thumb->get<eng::MovieClip>("sombrero");
    if (!sombrero) return;
    auto layer = sombrero->get<eng::MovieClip>("animated");
    if (!layer) return;
    if (layer->hasLabel(label)) {
        if (andPlay) layer->gotoAndPlay(label);
        else layer->gotoAndStop(label);
        return;
    }
    // The fallback labels have no fallback of their own, so the recursion goes one level at most:
    // without "hit" and "attack", the layer plays from frame 1.
    if (label == SOM_ANIM_HIT) changeSombreroAnimation(thumb, SOM_ANIM_ATTACK);
    else if (label == SOM_ANIM_LOSE_2) changeSombreroAnimation(thumb, SOM_ANIM_LOSE_1);
    else if (label == SOM_ANIM_WIN_2) changeSombreroAnimation(thumb, SOM_ANIM_WIN_1);
    else layer->gotoAndPlay(1);
}

}  // namespace game
