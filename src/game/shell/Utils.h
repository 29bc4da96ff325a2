#pragma once

#include <initializer_list>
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
};

}  // namespace game
