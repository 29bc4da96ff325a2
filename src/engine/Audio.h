#pragma once

namespace eng {

// The audio device and the global volume. Playback arrives with the sound layer.
class Audio {
public:
    // Opens the device; a machine without one runs silent (and says so once).
    static bool open();
    static void close();
    static bool isOpen();
    // 0..1, applied on top of every channel's own volume.
    static void setMasterVolume(double v);
    static double masterVolume();
};

}  // namespace eng
