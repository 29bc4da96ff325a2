#pragma once

#include <map>
#include <string>

#include "engine/Events.h"

namespace eng {
class Stage;
}

namespace game {

// Short sound effects by name. Any code plays one with playSound(name), or by
// raising an event of that name on the display root (raiseSoundEvent).
class SFX {
public:
    static bool muteSFX;
    // Start-up: registers every effect name for events on the root, loads the flag.
    static void setStage(eng::Stage& root);
    static void playSound(const std::string& name);
    static void setMute(bool mute);
    static void toggleMute() { setMute(!muteSFX); }
    static const std::map<std::string, std::string>& soundsStrings();
};

}  // namespace game
