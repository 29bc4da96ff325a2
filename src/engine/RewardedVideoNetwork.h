#pragma once

#include <string>
#include <vector>

#include "Events.h"

namespace eng {

// A rewarded-video ad network. Its outcomes arrive later, on the display thread, as
// status texts whose fields are separated by "|".
class RewardedVideoNetwork {
public:
    virtual ~RewardedVideoNetwork() = default;
    virtual bool available() const = 0;
    virtual void configure(const std::string& clientVersion, const std::string& appId,
                           const std::vector<std::string>& zones) = 0;
    virtual bool videoReady(const std::string& zone) const = 0;
    // Shows the zone's video without the network's own pop-up dialogs.
    virtual void show(const std::string& zone) = 0;

    Signal<const std::string&> status;
};

}  // namespace eng
