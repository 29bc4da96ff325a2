#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

// One sound asset, decoded into the device's format when the device is open. Without
// a device only its length is known, read from the file's headers, so that timing
// that depends on it stays right on a silent machine.
class Sound {
public:
    // Null when the file is missing or cannot be decoded.
    static std::shared_ptr<Sound> load(const std::string& path, bool decode);
    // Length of an Ogg Vorbis file from its headers, in ms; negative when unreadable.
    static double oggLengthMs(const std::string& path);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    double lengthMs() const { return lengthMs_; }
    // Bytes of decoded samples held (0 without a device).
    std::size_t bytes() const;
    Mix_Chunk* chunk() const { return chunk_; }
    // Largest sample magnitude, 0..1 of full scale (0 without a device).
    double peak() const;

private:
    Sound() = default;
    Mix_Chunk* chunk_ = nullptr;
    double lengthMs_ = 0;
};

}  // namespace eng
