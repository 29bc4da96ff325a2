#pragma once

#include <memory>

#include "AdPlayer.h"
#include "InterstitialNetwork.h"

namespace eng {

// An interstitial network that plays its ads through an AdPlayer on the device. A
// request loads at once; the ad counts as dismissed however it ends.
class LocalInterstitial : public InterstitialNetwork, public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(bool available, std::shared_ptr<AdPlayer> player);

    bool available() const override { return available_; }
    void init(const std::string&) override { ready_ = available_; }
    void request(const std::string&) override { loaded_ = ready_; }
    bool loaded() const override { return loaded_; }
    void show() override;

private:
    bool available_;
    bool ready_ = false, loaded_ = false;
    std::shared_ptr<AdPlayer> player_;
};

}  // namespace eng
