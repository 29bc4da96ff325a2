#include "Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace eng {

namespace {

// Reads n little-endian bytes, at most 8, from the highest down: 44 AC (hex) gives 0xAC44, or
// 44100.
std::uint64_t le(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The mixer's loaders are not safe to run at once: a decode on the preloading thread
// and a decode or a stream opened on the display thread can each fail ("Unrecognized
// audio format"), the first time a process uses them. One at a time.
std::mutex& mixerLoading() {
    static std::mutex m;
    return m;
}

}  // namespace

double Sound::oggLengthMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    // The identification header opens the first page; the last page, at most 64 KB long,
    // ends the file. Only these two are read.
    constexpr std::streamoff kHead = 4096, kTail = 65536 + 27 + 255;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    auto readAt = [&in](std::streamoff from, std::streamoff n) {
        std::vector<unsigned char> v(static_cast<std::size_t>(std::max<std::streamoff>(n, 0)));
        in.seekg(from);
        in.read(reinterpret_cast<char*>(v.data()), n);
        v.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        in.clear();
        return v;
    };
    std::vector<unsigned char> head = readAt(0, std::min(size, kHead));
    // "\x01vorbis", version, channels, rate.
    const unsigned char id[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    auto at = std::search(head.begin(), head.end(), std::begin(id), std::end(id));
    if (at == head.end() || head.end() - at < 16) return -1;
    std::uint64_t rate = le(&*at + 12, 4);
    if (rate == 0) return -1;
    std::streamoff from = std::max<std::streamoff>(0, size - kTail);
    std::vector<unsigned char> data = readAt(from, size - from);
    // The last page's granule position is the stream's length in samples.
    const unsigned char capture[] = {'O', 'g', 'g', 'S'};
    if (data.size() < 14) return -1;
    for (std::size_t i = data.size() - 14;; --i) {
        if (std::equal(std::begin(capture), std::end(capture), data.begin() + static_cast<std::ptrdiff_t>(i))) {
            std::uint64_t granule = le(&data[i + 6], 8);
            if (granule != ~std::uint64_t{0}) return static_cast<double>(granule) * 1000.0 / static_cast<double>(rate);
        }
        if (i == 0) break;
    }
    return -1;
}

std::shared_ptr<Sound> Sound::load(const std::string& path, bool decode) {
    std::shared_ptr<Sound> s(new Sound());
    if (decode) {
        {
            std::lock_guard lock(mixerLoading());
            s->chunk_ = Mix_LoadWAV(path.c_str());
        }
        if (!s->chunk_) return nullptr;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        if (freq <= 0 || frameBytes <= 0) return nullptr;
        s->lengthMs_ = static_cast<double>(s->chunk_->alen / static_cast<Uint32>(frameBytes)) * 1000.0 / freq;
    } else {
        s->lengthMs_ = oggLengthMs(path);
        if (s->lengthMs_ < 0) return nullptr;
    }
    return s;
}

std::shared_ptr<Sound> Sound::openStream(const std::string& path, bool device) {
    std::shared_ptr<Sound> s(new Sound());
    s->lengthMs_ = oggLengthMs(path);
    if (s->lengthMs_ < 0) return nullptr;
    // Opening reads the stream's headers only; the mixer decodes it as it plays.
    if (device) {
        std::lock_guard lock(mixerLoading());
        if (!(s->music_ = Mix_LoadMUS(path.c_str()))) return nullptr;
    }
    return s;
}

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

std::size_t Sound::bytes() const { return chunk_ ? chunk_->alen : 0; }

double Sound::peak() const {
    if (!chunk_) return 0;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Only native-endian signed 16-bit samples are measured; another device format gives 0.
    if (format != AUDIO_S16SYS) return 0;
    const auto* p = reinterpret_cast<const Sint16*>(chunk_->abuf);
    std::size_t n = chunk_->alen / sizeof(Sint16);
    int top = 0;
    // Widening to int first lets -32768 become 32768, which gives a peak of exactly 1.
    for (std::size_t i = 0; i < n; ++i) top = std::max(top, std::abs(static_cast<int>(p[i])));
    return top / 32768.0;
}

}  // namespace eng
