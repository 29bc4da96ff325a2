#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Sound.h"
#include "engine/Timer.h"
#include "game/shell/Assets.h"

#include "TestSupport.h"

namespace {

using eng::Audio;

// Every case runs twice: mixing into SDL's dummy device (which plays in wall-clock
// time, far slower than these frames), and on a machine without any device.
class AudioTest : public ::testing::TestWithParam<bool> {
protected:
    // The driver is chosen through the environment, which SDL reads when audio is opened, so it is
    // set first. Without a device nothing is opened at all.
    void SetUp() override {
        if (device()) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            ASSERT_TRUE(Audio::open());
        }
        Audio::resetForTests();
        Audio::setSoundFolder(game::assetsDir() + "/sounds");
        auto snd = Audio::sound("SFX_hit1");
        ASSERT_TRUE(snd);
        lengthMs_ = snd->lengthMs();
        // Long enough to span several frames, so that "one frame before the end" is a real moment.
        ASSERT_GT(lengthMs_, 100);
    }
    // The volume is restored because it is static and would carry over into the next test.
    void TearDown() override {
        Audio::resetForTests();
        Audio::setMasterVolume(1);
        Audio::close();
    }
    bool device() const { return GetParam(); }
    // Frames until the game clock has passed `ms`.
    static int framesFor(double ms) { return static_cast<int>(std::ceil(ms / eng::Clock::FRAME_MS)); }
    static void frames(int n) { testsupport::runFrames<eng::Timer>(n); }

    testsupport::VirtualClock clock_;
    double lengthMs_ = 0;
};

TEST_P(AudioTest, AChannelCompletesWhenTheGameClockHasPassedItsLength) {
    int completions = 0;
    int ch = Audio::play("SFX_hit1", 1, 1, "sfx", [&] { ++completions; });
    ASSERT_GT(ch, 0);
    if (device()) {
        EXPECT_EQ(Mix_Playing(-1), 1);  // really handed to the mixer
    }
    // Rounded up, so n - 1 frames stay short of the length and the nth reaches it. A 250 ms sound
    // at 20 ms a frame would need 13: 240 ms are gone after 12 and 260 after 13.
    int n = framesFor(lengthMs_);
    frames(n - 1);
    EXPECT_TRUE(Audio::playing(ch));
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_FALSE(Audio::playing(ch));
    EXPECT_EQ(completions, 1);
    // The device, still behind in wall-clock time, was told to stop with the clock.
    if (device()) {
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_P(AudioTest, RepeatsPlayBackToBackBeforeTheCompletion) {
    bool done = false;
    int ch = Audio::play("SFX_hit1", 3, 1, "sfx", [&] { done = true; });
    // The three plays are rounded up once, as a whole. With the same figures 750 ms take 38
    // frames, while rounding each play would give 39.
    frames(framesFor(3 * lengthMs_) - 1);
    EXPECT_FALSE(done);
    EXPECT_NEAR(Audio::elapsedMs(ch), (framesFor(3 * lengthMs_) - 1) * eng::Clock::FRAME_MS, 1e-6);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_P(AudioTest, ChannelsOverlapWithTheirOwnVolumesAndAStoppedOneNeverCompletes) {
    int completions = 0;
    int a = Audio::play("SFX_hit1", 1, 1, "sfx", [&] { ++completions; });
    // Adding 10 keeps the callbacks apart: a total of 1 means that only the first one ran.
    int b = Audio::play("SFX_hit1", 1, 0.25, "sfx", [&] { completions += 10; });
    ASSERT_NE(a, b);
    if (device()) {
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
    Audio::setVolume(a, 0);
    EXPECT_EQ(Audio::volume(a), 0);
    EXPECT_EQ(Audio::volume(b), 0.25);
    Audio::stop(b);
    EXPECT_FALSE(Audio::playing(b));
    frames(framesFor(lengthMs_));
    EXPECT_EQ(completions, 1);
}

TEST_P(AudioTest, AnEndlessLoopKeepsPlaying) {
    // INT_MAX repeats stand for endless; twenty lengths later the channel must still be busy.
    int ch = Audio::play("SFX_hit1", INT_MAX, 1, "music");
    frames(framesFor(20 * lengthMs_));
    EXPECT_TRUE(Audio::playing(ch));
    if (device()) {
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
}

TEST_P(AudioTest, RecordsThePlaysStartedInOrderAndOnlyThose) {
    Audio::takePlays();
    Audio::play("SFX_hit1", 1, 1, "sfx");
    // An unknown sound gives channel 0, which no real play gets, and leaves no record. A play at
    // volume 0 is recorded all the same.
    EXPECT_EQ(Audio::play("NoSuchSound", 1, 1, "sfx"), 0);
    Audio::play("SFX_gong", 1, 0, "music");
    auto plays = Audio::takePlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].asset, "SFX_hit1");
    EXPECT_EQ(plays[0].player, "sfx");
    EXPECT_EQ(plays[0].volume, 1);
    EXPECT_EQ(plays[1].asset, "SFX_gong");
    EXPECT_EQ(plays[1].player, "music");
    EXPECT_EQ(plays[1].volume, 0);
    EXPECT_TRUE(Audio::takePlays().empty());
}

TEST_P(AudioTest, MasterVolumeReachesTheMixer) {
    Audio::setMasterVolume(0);
    EXPECT_EQ(Audio::masterVolume(), 0);
    if (device()) {
        // Passing -1 asks the mixer for its volume without changing it.
        EXPECT_EQ(Mix_MasterVolume(-1), 0);
    }
    Audio::setMasterVolume(1);
    if (device()) {
        EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    }
}

// Music is streamed: the mixer decodes it as it plays, so nothing is decoded ahead,
// and its length, read from the file's headers, times it on the game clock.
TEST_P(AudioTest, AStreamedAssetHoldsNoSamplesAndCompletesOnTheGameClock) {
    auto snd = Audio::streamed("M_jingle");
    ASSERT_TRUE(snd);
    EXPECT_EQ(snd->bytes(), 0u);
    EXPECT_EQ(snd->music() != nullptr, device());
    EXPECT_NEAR(snd->lengthMs(), eng::Sound::oggLengthMs(game::assetsDir() + "/sounds/M_jingle.ogg"), 1e-9);
    std::size_t decoded = Audio::decodedBytes();
    int completions = 0;
    int ch = Audio::playStreamed("M_jingle", 2, 0.5, "music", [&] { ++completions; });
    ASSERT_GT(ch, 0);
    EXPECT_EQ(Audio::decodedBytes(), decoded);
    if (device()) {
        EXPECT_TRUE(Mix_PlayingMusic());
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    }
    int n = framesFor(2 * snd->lengthMs());
    frames(n - 1);
    EXPECT_TRUE(Audio::playing(ch));
    frames(1);
    EXPECT_FALSE(Audio::playing(ch));
    EXPECT_EQ(completions, 1);
    if (device()) {
        EXPECT_FALSE(Mix_PlayingMusic());
    }
    EXPECT_EQ(Audio::playStreamed("NoSuchSound", 1, 1, "music"), 0);
}

// One stream is heard at a time: a later one takes it over, and the earlier runs on in
// silence to its own end. Volumes, master included, reach the stream.
TEST_P(AudioTest, ALaterStreamTakesTheMusicOverAndTheEarlierEndsOnTheClock) {
    double jingle = Audio::streamed("M_jingle")->lengthMs();
    bool jingleDone = false;
    int a = Audio::playStreamed("M_jingle", 1, 1, "music", [&] { jingleDone = true; });
    int b = Audio::playStreamed("M_song1", INT_MAX, 0.8, "music");
    Audio::setMasterVolume(0.5);
    Audio::setVolume(a, 0);  // no longer heard: leaves the stream alone
    if (device()) {
        EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(0.4 * MIX_MAX_VOLUME)));
    }
    frames(framesFor(jingle));
    EXPECT_TRUE(jingleDone);
    EXPECT_TRUE(Audio::playing(b));
    if (device()) {
        EXPECT_TRUE(Mix_PlayingMusic());
    }
    Audio::stop(b);
    EXPECT_FALSE(Audio::playing(b));
    if (device()) {
        EXPECT_FALSE(Mix_PlayingMusic());
    }
}

// Windowed runs: the device, which plays in wall-clock time, tells when a sound ends,
// whether it was decoded ahead or is streamed.
TEST(AudioDeviceTest, OnTheRealClockTheDeviceTellsTheEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Clock::setVirtual(false);
    ASSERT_TRUE(Audio::open());
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "decoded");
        Audio::resetForTests();
        Audio::setSoundFolder(game::assetsDir() + "/sounds");
        double length = streamed ? Audio::streamed("V_Ouch")->lengthMs() : Audio::sound("V_Ouch")->lengthMs();
        bool done = false;
        auto t0 = SDL_GetTicks64();
        if (streamed)
            Audio::playStreamed("V_Ouch", 1, 1, "voice", [&] { done = true; });
        else
            Audio::play("V_Ouch", 1, 1, "voice", [&] { done = true; });
        Audio::update();
        EXPECT_FALSE(done);
        while (!done && SDL_GetTicks64() - t0 < 10000) {
            SDL_Delay(5);
            Audio::update();
        }
        EXPECT_TRUE(done);
        EXPECT_GE(static_cast<double>(SDL_GetTicks64() - t0), length * 0.8);
    }
    Audio::resetForTests();
    Audio::close();
}

// The browser opens the device at the first touch, while the game already plays: what
// was started before goes on to its end on the clock, unheard, and the music started
// last is heard from where the clock has it.
TEST(AudioDeviceTest, OpenedWhileChannelsPlayTheMusicPicksUpWhereTheClockIs) {
    testsupport::VirtualClock clock;
    Audio::close();
    Audio::resetForTests();
    Audio::setSoundFolder(game::assetsDir() + "/sounds");
    int hits = 0;
    int hit = Audio::play("SFX_hit1", 1, 1, "sfx", [&] { ++hits; });
    Audio::playStreamed("M_jingle", 1, 1, "music");
    int song = Audio::playStreamed("M_song1", INT_MAX, 0.5, "music");
    double hitMs = Audio::sound("SFX_hit1")->lengthMs();
    ASSERT_GT(Audio::streamed("M_song1")->lengthMs(), 1000);
    // 12 frames of 17068/1024 ms: the song is 200.02 ms in.
    testsupport::runFrames<eng::Timer>(12);
    ASSERT_GT(hitMs, 12 * eng::Clock::FRAME_MS);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::open());
    EXPECT_TRUE(Audio::playing(hit));
    EXPECT_EQ(Mix_Playing(-1), 0);
    ASSERT_TRUE(Mix_PlayingMusic());
    auto* music = Audio::streamed("M_song1")->music();
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(Mix_GetMusicPosition(music), 0.200, 0.05);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);  // the song's, not the jingle's
    EXPECT_EQ(Audio::takePlays().size(), 3u);  // picking the music up is no new play

    testsupport::runFrames<eng::Timer>(static_cast<int>(std::ceil(hitMs / eng::Clock::FRAME_MS)));
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(Audio::playing(hit));
    EXPECT_TRUE(Audio::playing(song));
    Audio::resetForTests();
    Audio::close();
}

INSTANTIATE_TEST_SUITE_P(DeviceOrNone, AudioTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DummyDevice" : "NoDevice"; });

}  // namespace
