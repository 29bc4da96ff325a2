#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Sound;

// A play as the harness reports it.
struct SoundPlay {
    std::string asset;
    std::string player;  // who asked: a tag chosen by the caller
    double volume = 1;   // the channel's volume when it started
};

// The audio device, the global volume, and playback: every play gets a channel of its
// own with its own volume, and reports its completion on the display thread.
// Headless runs go faster than real time, so on the virtual clock (and on a machine
// without a device) a channel completes when the game clock has passed its length.
class Audio {
public:
    // Opens the device; a machine without one runs silent (and says so once). Opened
    // while channels play, it lets them go on in silence on the clock, except the
    // music started last, which is heard from where the clock has it.
    static bool open();
    static void close();
    static bool isOpen();
    // 0..1, applied on top of every channel's own volume.
    static void setMasterVolume(double v);
    static double masterVolume();

    // Where assets are found, as NAME.ogg.
    static void setSoundFolder(const std::string& dir);
    static const std::string& soundFolder();
    // Decodes the named assets now, so that starting one later costs no decoding.
    static void preload(const std::vector<std::string>& names);
    // The asset, decoded or loaded on first use; null when there is no such asset.
    static std::shared_ptr<Sound> sound(const std::string& name);
    // Bytes of decoded samples of every asset loaded so far.
    static std::size_t decodedBytes();

    // Starts `name` from its beginning, `repeats` times in a row (at least once), at
    // `volume` 0..1. Returns the channel (> 0), or 0 when there is no such asset.
    // `onComplete` runs on the display thread when the last repeat ends; never for a
    // channel that was stopped.
    static int play(const std::string& name, int repeats, double volume, const std::string& player,
                    std::function<void()> onComplete = {});
    // The same for an asset streamed rather than decoded ahead (long music): the mixer
    // decodes it as it plays, and one stream is heard at a time, the latest started.
    // Its length comes from the file's headers, so it completes on the game clock alike.
    static int playStreamed(const std::string& name, int repeats, double volume, const std::string& player,
                            std::function<void()> onComplete = {});
    // The asset opened as a stream; null when there is no such asset.
    static std::shared_ptr<Sound> streamed(const std::string& name);
    static void stop(int channel);
    static void stopAll();
    static void setVolume(int channel, double v);
    // Of a running channel; 0 once it has ended.
    static double volume(int channel);
    static bool playing(int channel);
    // Game-clock ms since the channel started; 0 once it has ended.
    static double elapsedMs(int channel);
    static std::size_t playingCount();

    // Delivers completions. Runs once a display frame while channels play, by itself.
    static void update();

    // The plays started since the last call, oldest first (the most recent few
    // thousand only).
    static std::vector<SoundPlay> takePlays();

    // Stops every channel, forgets the plays and the loaded assets.
    static void resetForTests();
};

}  // namespace eng
