#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// One sound asset, decoded into the device's format when the device is open, or opened
// as a stream that the mixer decodes as it plays. Without a device only its length is
// known, read from the file's headers, so that timing that depends on it stays right on
// a silent machine. Streams know their length the same way, without decoding.
class Sound {
public:
    // Null when the file is missing or cannot be decoded.
    static std::shared_ptr<Sound> load(const std::string& path, bool decode);
    // Null when the file is missing or is no Ogg Vorbis stream.
    static std::shared_ptr<Sound> openStream(const std::string& path, bool device);
    // Length of an Ogg Vorbis file from its headers, in ms; negative when unreadable.
    static double oggLengthMs(const std::string& path);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    double lengthMs() const { return lengthMs_; }
    // Bytes of decoded samples held (0 without a device).
    std::size_t bytes() const;
    Mix_Chunk* chunk() const { return chunk_; }
    _Mix_Music* music() const { return music_; }
    // Largest sample magnitude, 0..1 of full scale (0 without a device).
    double peak() const;

private:
    Sound() = default;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    double lengthMs_ = 0;
};

}  // namespace eng
