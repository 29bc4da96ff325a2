/*
 * Plays one video at a time for the configured zones and reports how each ended as a status
 * string.
 */
#include "LocalRewardedVideo.h"

namespace eng {

LocalRewardedVideo::LocalRewardedVideo(bool available, std::shared_ptr<AdPlayer> player)
    : available_(available && player), player_(std::move(player)) {}

void LocalRewardedVideo::configure(const std::string&, const std::string&, const std::vector<std::string>& zones) {
    // Zones add up over repeated calls.
    zones_.insert(zones.begin(), zones.end());
}

bool LocalRewardedVideo::videoReady(const std::string& zone) const {
    return available_ && !showing_ && zones_.count(zone) > 0;
}

void LocalRewardedVideo::show(const std::string& zone) {
    if (!videoReady(zone)) return;
    showing_ = true;
    // The network may be gone when playback ends.
    std::weak_ptr<LocalRewardedVideo> weak = shared_from_this();
    player_->play([weak, zone](bool completed) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the signal, so a listener can show the next video at once.
        self->showing_ = false;
        self->status.emit(std::string("V4VCReward|") + (completed ? "true|" : "false|") + zone +
                          (completed ? "|1" : "|0"));
    });
}

}  // namespace eng
