#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace eng {
class TextField;
class MovieClip;
}

namespace game {

class Utils {
public:
    static bool isNewDay();
    template <typename T>
    static T choose(std::initializer_list<T> values) {
        std::vector<T> v(values);
        return v[static_cast<size_t>(eng::Random::next() * v.size())];
    }
    static void setLabel(const std::string& text, eng::TextField& field);

    // Labels of a costume's animated layer.
    static constexpr const char* SOM_ANIM_IDLE = "idle";
    static constexpr const char* SOM_ANIM_ATTACK = "attack";
    static constexpr const char* SOM_ANIM_HIT = "hit";
    static constexpr const char* SOM_ANIM_IS_HITTED = "isHitted";
    static constexpr const char* SOM_ANIM_AVOID = "avoid";
    static constexpr const char* SOM_ANIM_READY = "ready";
    static constexpr const char* SOM_ANIM_WIN_1 = "win1";
    static constexpr const char* SOM_ANIM_LOSE_1 = "lose1";
    static constexpr const char* SOM_ANIM_WIN_2 = "win2";
    static constexpr const char* SOM_ANIM_LOSE_2 = "lose2";

    // Sets the animated layer of the thumb's costume, if it has one. A costume lacking
    // the label falls back: "hit" to "attack", "win2" to "win1", "lose2" to "lose1",
    // anything else to the layer's first frame, playing.
    static void changeSombreroAnimation(const std::shared_ptr<eng::MovieClip>& thumb, const std::string& label,
                                        bool andPlay = true);
};

}  // namespace game
