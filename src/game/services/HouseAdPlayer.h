#pragma once

#include "engine/AdPlayer.h"
#include "game/services/HouseAd.h"

namespace game {

// The local ad networks play the house ad.
class HouseAdPlayer : public eng::AdPlayer {
public:
    void play(std::function<void(bool completed)> done) override {
        auto keep = done;
        if (!HouseAd::show(std::move(done)) && keep) keep(false);
    }
};

}  // namespace game
