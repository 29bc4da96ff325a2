#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "engine/Timer.h"
#include "game/services/ServiceOverlay.h"

namespace game {

// The game's own full-screen ad: a panel promoting one of its modes, a countdown of a
// few seconds and a close button. It ends watched to the end when the countdown runs
// out, closed early by the close button or the back key.
class HouseAd : public ServiceOverlay {
public:
    // Shows the next promotion in turn; `done` runs once with how the ad ended. Null
    // (and `done` not run) when there is no stage to show it on. `hintId` names the
    // string its hint line shows.
    static std::shared_ptr<HouseAd> show(std::function<void(bool completed)> done,
                                         const std::string& hintId = "AD_HINT");
    // The ad on screen, or null.
    static HouseAd* showing() { return topmostOf<HouseAd>(); }

    // Ends the ad: watched to the end, or closed early.
    void finish(bool completed);
    int secondsLeft() const { return left_; }
    // The frame label of the promoted mode ("versus", "tournament", "flappy", "pen").
    const std::string& promotion() const { return promotion_; }

    const char* typeName() const override { return "HouseAd"; }

protected:
    void onBack() override { finish(false); }

private:
    void build(int promotionIndex, const std::string& hintId);
    void showCount();

    std::function<void(bool)> done_;
    std::string promotion_;
    int left_ = 0;
    eng::MovieClipPtr art_;
    eng::TimerPtr countdown_;
    eng::Subscription closeTap_;
};

}  // namespace game
