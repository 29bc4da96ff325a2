#pragma once

#include <string>

#include "engine/MovieClip.h"
#include "game/skins/Skin.h"

namespace game {

// Dressing of the tournament's portraits (ThumbnailMC).
struct Portrait {
    // Shows the look `label` (empty keeps it), the character's costume and hand, and
    // the wire exactly for a computer player.
    static void dress(const eng::MovieClipPtr& thumb, const std::string& label, const Skin& skin, bool ai);
    // Only the badge: no thumb, costume or wire (a seat nobody has reached yet).
    static void empty(const eng::MovieClipPtr& thumb);
    // Stops every clip under the portrait, so it stands still.
    static void stopAll(const eng::ContainerPtr& root);
    static void setText(const eng::ContainerPtr& root, const std::string& path, const std::string& text);
};

}  // namespace game
