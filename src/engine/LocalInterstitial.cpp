/*
 * Plays each loaded ad once and reports it dismissed when playback ends.
 */
#include "LocalInterstitial.h"

namespace eng {

LocalInterstitial::LocalInterstitial(bool available, std::shared_ptr<AdPlayer> player)
    : available_(available && player), player_(std::move(player)) {}

void LocalInterstitial::show() {
    if (!loaded_) return;
    // Cleared first: another show() needs a new request.
    loaded_ = false;
    std::weak_ptr<LocalInterstitial> weak = shared_from_this();
    player_->play([weak](bool) {
        if (auto self = weak.lock()) self->dismissed.emit();
    });
}

}  // namespace eng
