#pragma once

#include <memory>
#include <set>

#include "AdPlayer.h"
#include "RewardedVideoNetwork.h"

namespace eng {

// A rewarded-video network that plays its videos through an AdPlayer on the device.
// Status: "V4VCReward|true|ZONE|1" when watched to the end, "V4VCReward|false|ZONE|0"
// when closed early.
class LocalRewardedVideo : public RewardedVideoNetwork, public std::enable_shared_from_this<LocalRewardedVideo> {
public:
    LocalRewardedVideo(bool available, std::shared_ptr<AdPlayer> player);

    bool available() const override { return available_; }
    void configure(const std::string& clientVersion, const std::string& appId,
                   const std::vector<std::string>& zones) override;
    bool videoReady(const std::string& zone) const override;
    void show(const std::string& zone) override;

private:
    bool available_;
    bool showing_ = false;
    std::shared_ptr<AdPlayer> player_;
    std::set<std::string> zones_;
};

}  // namespace eng
