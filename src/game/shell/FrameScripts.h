#pragma once

#include <string>

namespace eng {
class MovieClip;
}

namespace game {

// Registers the behaviour that art classes carry on their timelines (random faces,
// sound events, loops), once, before any art is built.
void registerFrameScripts();

// Animation segments that loop back to their label or hold on their last frame, as
// the art lists them in a JSON file {CLASS: {LABEL: [first, last, "loop"|"hold"]}}.
bool registerLoops(const std::string& path, std::string& error);

// Raises a sound event on the display root by name.
void raiseSoundEvent(const std::string& name);

}  // namespace game
