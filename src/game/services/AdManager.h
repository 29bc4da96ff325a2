#pragma once

#include <functional>
#include <memory>

#include "engine/Events.h"
#include "engine/InterstitialNetwork.h"
#include "engine/RewardedVideoNetwork.h"

namespace game {

// Full-screen ads that reward the player: a rewarded video, or an interstitial in its
// place. Callers reward only in the success callback.
class AdManager {
public:
    using Callback = std::function<void()>;

    static AdManager& getInstance();

    // Start-up: sets up both ad networks (the house ad's, each available or not as the
    // settings say).
    void init();
    // Shows a rewarded video, or an interstitial in its place; onSuccess once the reward
    // is earned, onFail when no ad could be shown. A later request replaces both.
    void showFullScreenAd(Callback onSuccess = nullptr, Callback onFail = nullptr);

    // Sets up these networks in place of the current ones (either may be null: absent).
    void setNetworks(std::shared_ptr<eng::RewardedVideoNetwork> video,
                     std::shared_ptr<eng::InterstitialNetwork> interstitial);
    static void resetForTests();

private:
    void onStatus(const std::string& code);
    void onDismissed();
    void succeed();

    Callback onSuccess_, onFail_;
    std::shared_ptr<eng::RewardedVideoNetwork> video_;
    std::shared_ptr<eng::InterstitialNetwork> interstitial_;
    eng::Subscription statusSub_, dismissedSub_;
    bool awaitingDismissal_ = false;
    bool rewardPending_ = false;  // the current request has not paid yet
};

}  // namespace game
