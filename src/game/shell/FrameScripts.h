#pragma once

#include <string>

namespace eng {
class MovieClip;
}

namespace game {

// Registers the behaviour that art classes carry on their timelines (random faces,
// sound events, loops) before any art is built. Running it again changes nothing.
void registerFrameScripts();

// The costume pieces that move by themselves: the meme faces, the screen faces, the
// streaming headband and the dancer's headphones. Safe to call again after the class
// scripts were cleared.
void registerCostumeScripts();

// Animation segments that loop back to their label or hold on their last frame, as
// the art lists them in a JSON file {CLASS: {LABEL: [first, last, "loop"|"hold"]}}.
bool registerLoops(const std::string& path, std::string& error);

// Raises a sound event on the display root by name.
void raiseSoundEvent(const std::string& name);

}  // namespace game
