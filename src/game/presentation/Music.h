#pragma once

namespace game {

// One looping background track at a time, and the start-up jingle.
class Music {
public:
    static bool muteMusic;
    static void init();
    static void playLoop();
    static void playJingle();
    static void setMute(bool mute);
    static void toggleMute() { setMute(!muteMusic); }
    // The channel of the last track started; 0 before the first.
    static int currentChannel();
};

}  // namespace game
