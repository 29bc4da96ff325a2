/*
 * Measures the shipped sound files against what the players need from them: a file for every name,
 * sane lengths and peaks, a prompt start, loops that join, and a mix that stays below full scale.
 * The names come from the players' own tables, Audio decodes them, and channel() turns the mixer's
 * buffer into samples the tests can measure. The device is opened once and stays open for the
 * suite, while the store and the announcer are renewed for each test.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Sound.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/presentation/Voice.h"
#include "game/shell/Assets.h"

#include "TestSupport.h"

namespace {

using eng::Audio;

// Decodes every sound asset through the mixer, as the game does, on SDL's dummy device;
// once for the whole suite, since decoding is the slow part.
class SoundAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL picks its driver when audio is opened, so the variable has to be set before open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::open();
        Audio::resetForTests();
        Audio::setSoundFolder(folder());
    }
    static void TearDownTestSuite() {
        Audio::resetForTests();
        Audio::close();
    }
    // channel() reads the decoded buffer as signed 16-bit samples, so any other format would give
    // meaningless numbers. The channel count is taken from the open device because the mixer
    // converts each sound to the device's layout.
    void SetUp() override {
        ASSERT_TRUE(Audio::isOpen());
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        channels_ = channels;
    }
    void TearDown() override { game::Voice::resetForTests(); }
    static std::string folder() { return game::assetsDir() + "/sounds"; }

    // Every asset some player of the game asks for.
    std::set<std::string> named() {
        // The music names are written out here, while effects and voice lines come from their
        // players' tables, so a new entry there is tested without a change to this list.
        std::set<std::string> out = {"M_song1", "M_song2", "M_song3", "M_jingle"};
        for (auto& [name, asset] : game::SFX::soundsStrings()) out.insert(asset);
        for (auto& [key, asset] : game::Voice::getInstance().voices) out.insert(asset);
        return out;
    }

    // One channel's samples, -1..1.
    std::vector<double> channel(const eng::Sound& s, int c) const {
        // alen counts bytes and the channels are interleaved. In stereo, 4000 bytes are 2000
        // samples or 1000 frames, and frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
        auto* p = reinterpret_cast<const Sint16*>(s.chunk()->abuf);
        std::size_t frames = s.chunk()->alen / sizeof(Sint16) / static_cast<std::size_t>(channels_);
        std::vector<double> out(frames);
        for (std::size_t i = 0; i < frames; ++i) out[i] = p[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] / 32768.0;
        return out;
    }

    testsupport::FreshStore store_{"sound-assets"};
    int channels_ = 2;
};

TEST_F(SoundAssetsTest, EveryFileIsOneTheGamePlaysAndEveryNameHasItsFile) {
    std::set<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(folder()))
        if (e.path().extension() == ".ogg") files.insert(e.path().stem().string());
    auto names = named();
    // Equality works both ways: a file nobody plays fails as surely as a name without a file. An
    // entry removed together with its file would leave the sets equal, and only the counts below
    // notice that.
    EXPECT_EQ(files, names);
    EXPECT_EQ(game::SFX::soundsStrings().size(), 21u);
    EXPECT_EQ(game::Voice::getInstance().voices.size(), 29u);
}

TEST_F(SoundAssetsTest, EveryAssetDecodesIsAudibleUnclippedAndOfASaneLength) {
    for (auto& name : named()) {
        SCOPED_TRACE(name);
        auto snd = Audio::sound(name);
        ASSERT_TRUE(snd && snd->chunk());
        double ms = snd->lengthMs();
        EXPECT_GE(snd->peak(), 0.1);
        EXPECT_LT(snd->peak(), 0.9999);  // nothing at full scale: clipped on the way
        // The order of the branches matters: the jingle is picked out by name first, so that the
        // last branch, with its minimum of 20 seconds, holds for the loops alone.
        if (name.starts_with("SFX_")) EXPECT_LT(ms, 3000);
        else if (name.starts_with("V_")) EXPECT_LT(ms, 5000);
        else if (name == "M_jingle") EXPECT_TRUE(ms > 1500 && ms < 3000) << ms;
        else EXPECT_GE(ms, 20000);
        // A silent machine times a sound by its headers: they must tell the decoded length.
        EXPECT_NEAR(eng::Sound::oggLengthMs(folder() + "/" + name + ".ogg"), ms, 1.0);
    }
}

TEST_F(SoundAssetsTest, ShortSoundsStartAtOnce) {
    for (auto& name : named()) {
        if (name.starts_with("M_song")) continue;
        SCOPED_TRACE(name);
        auto snd = Audio::sound(name);
        ASSERT_TRUE(snd && snd->chunk());
        double peak = snd->peak();
        std::size_t first = SIZE_MAX;
        for (int c = 0; c < channels_; ++c) {
            auto s = channel(*snd, c);
            // The threshold is a tenth of the peak of the whole sound, so a quiet channel may
            // never reach it. The search then gives that channel's full length, and the minimum
            // below takes the other channel's start.
            auto it = std::find_if(s.begin(), s.end(), [&](double v) { return std::abs(v) >= 0.1 * peak; });
            first = std::min(first, static_cast<std::size_t>(it - s.begin()));
        }
        // Effects that swell in (whooshes) take a little longer than a hit.
        EXPECT_LT(first / 44.1, 35.0) << "ms before the sound is heard";
    }
}

TEST_F(SoundAssetsTest, LoopsRunFromTheirEndIntoTheirStartWithoutAClick) {
    for (const char* name : {"M_song1", "M_song2", "M_song3"}) {
        SCOPED_TRACE(name);
        auto snd = Audio::sound(name);
        ASSERT_TRUE(snd && snd->chunk());
        for (int c = 0; c < channels_; ++c) {
            auto s = channel(*snd, c);
            ASSERT_GT(s.size(), 2u);
            std::vector<double> steps(s.size() - 1);
            for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
            // Only the 95th percentile is needed, so a partial ordering replaces a full sort. With
            // 100 steps the element at index 95 has 95 steps no larger before it and 4 no smaller
            // after it. The size check above keeps the list of steps from being empty.
            std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 95 / 100),
                             steps.end());
            double usual = steps[steps.size() * 95 / 100];
            // The wrap is a step like any other inside the music.
            EXPECT_LE(std::abs(s.front() - s.back()), usual) << "channel " << c;
        }
    }
}

TEST_F(SoundAssetsTest, TheSoundsPlayedTogetherMixBelowFullScale) {
    // The volumes the unmuted players start their channels at, master volume included.
    game::Music::muteMusic = game::SFX::muteSFX = false;
    game::Voice::getInstance().setMute(false);
    // Drops whatever was logged earlier, so that the map below holds just the three plays started
    // here, one per player.
    Audio::takePlays();
    game::Music::playLoop();
    game::SFX::playSound("SFX_hit1");
    game::Voice::getInstance().say("fight");
    std::map<std::string, double> volume;
    for (auto& play : Audio::takePlays()) volume[play.player] = play.volume * Audio::masterVolume();
    Audio::stopAll();
    ASSERT_EQ(volume.size(), 3u);

    // Under a loop, an attack, a hit and a line (a comment on the hit, or "fight") start on
    // one frame. The loop may be anywhere: its own peak is the bound of what it adds.
    double loop = 0;
    for (const char* name : {"M_song1", "M_song2", "M_song3"}) loop = std::max(loop, Audio::sound(name)->peak());
    std::vector<std::string> lines = {"V_Fight"};
    for (auto& [key, asset] : game::Voice::getInstance().voices)
        if (key.starts_with("general")) lines.push_back(asset);
    // Seventeen general lines and "fight".
    ASSERT_EQ(lines.size(), 18u);
    double worst = 0;
    std::string worstMix;
    for (const char* attack : {"SFX_leftAttack", "SFX_rightAttack"})
        for (const char* hit : {"SFX_hit1", "SFX_hit2"})
            for (const std::string& line : lines) {
                const std::pair<std::string, double> parts[] = {
                    {attack, volume["sfx"]}, {hit, volume["sfx"]}, {line, volume["voice"]}};
                for (int c = 0; c < channels_; ++c) {
                    std::vector<double> sum;
                    for (auto& [name, gain] : parts) {
                        auto s = channel(*Audio::sound(name), c);
                        // The sum grows to the longest part and never shrinks; the added samples
                        // are zero, so a sound that has ended adds nothing.
                        sum.resize(std::max(sum.size(), s.size()));
                        for (std::size_t i = 0; i < s.size(); ++i) sum[i] += gain * s[i];
                    }
                    for (double v : sum)
                        if (std::abs(v) > worst) {
                            worst = std::abs(v);
                            worstMix = std::string(attack) + " + " + hit + " + " + line;
                        }
                }
            }
    // Adding the loop's peak assumes it falls on the worst sample with the same sign. With a worst
    // mix of 0.7, a music volume of 0.3 and a loop peak of 0.9, the bound is 0.7 + 0.27 = 0.97,
    // which passes.
    EXPECT_LT(worst + volume["music"] * loop, 1.0) << worstMix << " peaks at " << worst << ", a loop adds up to " << loop;
}

TEST_F(SoundAssetsTest, TheLoopsAreEquallyLoud) {
    std::map<std::string, double> db;
    for (const char* name : {"M_song1", "M_song2", "M_song3"}) {
        auto snd = Audio::sound(name);
        ASSERT_TRUE(snd && snd->chunk());
        double energy = 0;
        std::size_t n = 0;
        for (int c = 0; c < channels_; ++c)
            for (double v : channel(*snd, c)) {
                energy += v * v;
                ++n;
            }
        // The mean square over both time and channels, in decibels: a mean of 0.01 gives -20 dB.
        // The 1 dB allowed below is a power ratio of about 1.26.
        db[name] = 10 * std::log10(energy / static_cast<double>(n));
    }
    auto [quiet, loud] = std::minmax_element(db.begin(), db.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_LE(loud->second - quiet->second, 1.0) << quiet->first << " " << quiet->second << " dB, " << loud->first
                                                 << " " << loud->second << " dB";
}

}  // namespace
