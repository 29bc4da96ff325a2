#pragma once

#include <string>
#include <utility>

#include "engine/AdPlayer.h"
#include "game/services/HouseAd.h"

namespace game {

// The local ad networks play the house ad, each with its own hint: a rewarded video
// pays when watched to the end, an interstitial however it is closed.
class HouseAdPlayer : public eng::AdPlayer {
public:
    explicit HouseAdPlayer(std::string hintId) : hintId_(std::move(hintId)) {}
    void play(std::function<void(bool completed)> done) override {
        auto keep = done;
        if (!HouseAd::show(std::move(done), hintId_) && keep) keep(false);
    }

private:
    std::string hintId_;
};

}  // namespace game
