/*
 * Checks the voice, music and effects players by the plays they hand to Audio. Audio::takePlays
 * returns the plays recorded since the last call and empties the record, so a test calls it once
 * to drop earlier plays, acts, then calls it again to read the result. The players keep their
 * state in statics and singletons, which would otherwise pass from one test to the next. Most
 * tests run on a virtual clock without a device; the last one boots the game on SDL's dummy driver
 * to reach the mixer's master volume.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Sound.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/presentation/Voice.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Main.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

using eng::Audio;
using game::Music;
using game::SFX;
using game::Voice;

// Order is kept and repeats stay, so comparing the result checks the sequence as well as the
// content.
std::vector<std::string> assets(const std::vector<eng::SoundPlay>& plays) {
    std::vector<std::string> out;
    for (auto& p : plays) out.push_back(p.asset);
    return out;
}

// The three players on the game clock, on a fresh store, without a device: the
// channels then complete by the clock alone, as they do in headless runs.
class SoundPlayersTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the fresh store is in place before a player is
    // used. The two mute flags are statics and would otherwise carry over from an earlier test.
    void SetUp() override {
        Audio::resetForTests();
        Audio::setSoundFolder(game::assetsDir() + "/sounds");
        Voice::resetForTests();
        Music::muteMusic = false;
        SFX::muteSFX = false;
    }
    // gtest calls this before the members are destroyed, so the store and the virtual clock still
    // exist while the players are reset.
    void TearDown() override {
        Voice::resetForTests();
        Audio::resetForTests();
    }
    static void frames(int n) { testsupport::runFrames<eng::Timer>(n); }
    // Runs frames until the announcer has finished speaking.
    static void untilQuiet() {
        // The cap makes a line that never ends fail the assertion instead of hanging. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        for (int i = 0; i < 600 && Voice::getInstance().hablando; ++i) frames(1);
        ASSERT_FALSE(Voice::getInstance().hablando);
    }
    static double lengthOf(const std::string& asset) { return Audio::sound(asset)->lengthMs(); }
    // Rounds up, so the clip's whole length has passed after that many frames: a length of 2.1
    // frames gives 3.
    static int framesFor(double ms) { return static_cast<int>(std::ceil(ms / eng::Clock::FRAME_MS)); }
    game::Tessal& store() { return game::Tessal::getInstance(); }

    testsupport::FreshStore store_{"sound-players"};
    testsupport::VirtualClock clock_;
};

TEST_F(SoundPlayersTest, FightTalksOverARunningLineWhileRoundTwoStaysSilent) {
    auto& v = Voice::getInstance();
    Audio::takePlays();
    v.say("round1");
    EXPECT_TRUE(v.hablando);
    v.say("round2");
    v.say("fight");
    auto plays = Audio::takePlays();
    EXPECT_EQ(assets(plays), (std::vector<std::string>{"V_RoundOne", "V_Fight"}));
    for (auto& p : plays) EXPECT_EQ(p.player, "voice");
    // Whichever line ends first clears the flag, though the other still sounds.
    frames(framesFor(std::min(lengthOf("V_RoundOne"), lengthOf("V_Fight"))));
    EXPECT_FALSE(v.hablando);
    EXPECT_EQ(Audio::playingCount(), 1u);
    // The flag decides, not the channels: a line may start here although the longer clip is still
    // sounding.
    v.say("round2");
    EXPECT_EQ(assets(Audio::takePlays()), std::vector<std::string>{"V_RoundTwo"});
    // A name without a clip plays nothing, even with the second argument true.
    v.say("no-such-clip", true);
    EXPECT_TRUE(Audio::takePlays().empty());
}

TEST_F(SoundPlayersTest, FourQuietNagsSendTheAnnouncerAwayAndHeComesBackOneTimeInFour) {
    const std::string nag1 = "V_IsAnybodyGoingToDoAnything", nag2 = "V_HelloIsAnyoneGoingToMove",
                      nag3 = "V_AreWeFightingOrWhat";
    // Four quiet spells, then a "fight" while he is away.
    auto quietMatch = [](std::uint64_t seed) {
        Voice::resetForTests();
        auto& v = Voice::getInstance();
        // Seeded after the reset and the first getInstance, so the draws traced in the cases below
        // start at the first noAction.
        eng::Random::seed(seed);
        Audio::takePlays();
        for (int i = 0; i < 4; ++i) {
            v.noAction();
            // Lets the nag end, so the next one does not meet a line still running.
            untilQuiet();
        }
        v.say("fight");
        return assets(Audio::takePlays());
    };
    // Each nag takes the whole part of r x (nags left) from the list left, the third too;
    // the fourth draws nothing, and "fight" comes back below 0.25.
    struct Case {
        std::uint64_t seed;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        // .939 x 3 -> 3rd of (1 2 3); .848 x 2 -> 2nd of (1 2); then 1; .2487 < .25: back.
        {618, {nag3, nag2, nag1, "V_ImGoingToGetSomeSnacks", "V_ImBackDidIMissAnything"}},
        // .463 x 3 -> 2nd of (1 2 3); .125 x 2 -> 1st of (1 3); then 3; .2536: still away.
        {288, {nag2, nag1, nag3, "V_ImGoingToGetSomeSnacks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(quietMatch(c.seed), c.said);
        auto& v = Voice::getInstance();
        // Five lines mean that "fight" brought him back, with his return line played in place of
        // V_Fight. Four mean that he is still away and "fight" was silent.
        EXPECT_EQ(v.seFue, c.said.size() == 4);
        // The three nags used up the list, yet by now it holds three again in both cases.
        EXPECT_EQ(v.opciones.size(), 3u);
        untilQuiet();
    }
    int returns = 0;
    const int runs = 400;
    for (int seed = 0; seed < runs; ++seed) {
        auto said = quietMatch(static_cast<std::uint64_t>(seed));
        // ASSERT rather than EXPECT, because the lines below reach as far as said[3]. The order of
        // the nags differs by seed, so they are compared as a set.
        ASSERT_GE(said.size(), 4u) << seed;
        EXPECT_EQ(std::set<std::string>(said.begin(), said.begin() + 3), (std::set<std::string>{nag1, nag2, nag3}));
        EXPECT_EQ(said[3], "V_ImGoingToGetSomeSnacks");
        returns += said.size() == 5;
        untilQuiet();
    }
    // Over 400 runs at one in four the standard deviation is about 0.022, so 0.07 allows roughly
    // three of them. The seeds are fixed, so the count does not vary from run to run.
    EXPECT_NEAR(returns / static_cast<double>(runs), 0.25, 0.07);
}

TEST_F(SoundPlayersTest, SeventeenGeneralLinesDrawEachLineOnceAndADrawIsUsedEvenWhenSilent) {
    auto& v = Voice::getInstance();
    std::set<std::string> expected;
    // The keys are padded to two digits, general01 to general17, and at() throws if one is absent.
    for (int i = 1; i <= 17; ++i) expected.insert(v.voices.at((i < 10 ? "general0" : "general") + std::to_string(i)));
    eng::Random::seed(11);
    Audio::takePlays();
    for (int i = 0; i < 17; ++i) {
        v.randomGeneral();
        untilQuiet();
    }
    auto said = assets(Audio::takePlays());
    // Seventeen plays whose set equals the seventeen expected lines leave no room for a repeat.
    EXPECT_EQ(said.size(), 17u);
    EXPECT_EQ(std::set<std::string>(said.begin(), said.end()), expected);
    // Two in a row: the second is not heard, yet its line is gone from this cycle.
    v.randomGeneral();
    v.randomGeneral();
    // The two draws above and these fifteen make 17, a whole cycle. One of them was silent, so 16
    // different lines are heard and the bag ends empty.
    for (int i = 0; i < 15; ++i) {
        untilQuiet();
        v.randomGeneral();
    }
    said = assets(Audio::takePlays());
    EXPECT_EQ(said.size(), 16u);
    EXPECT_EQ(std::set<std::string>(said.begin(), said.end()).size(), 16u);
    EXPECT_TRUE(v.bags.at("general").left.empty());
}

TEST_F(SoundPlayersTest, TheAnnouncersFlagIsWrittenAtHisFirstUseAndReadBack) {
    EXPECT_FALSE(store().existSO("mute_voices"));
    Voice::getInstance();
    ASSERT_TRUE(store().existSO("mute_voices"));
    EXPECT_FALSE(eng::toBool(store().loadSO("mute_voices")));
    Voice::setMute(true);
    // Clears the flag in memory but leaves the store alone, so the true seen after the next use
    // must have been read back.
    Voice::resetForTests();
    EXPECT_FALSE(Voice::muteVoices);
    Audio::takePlays();
    Voice::getInstance().say("fight");
    EXPECT_TRUE(Voice::muteVoices);
    EXPECT_TRUE(Audio::takePlays().empty());
}

TEST_F(SoundPlayersTest, TheOptionsSwitchSaysGoodbyeOverAnyLineAndHelloWhenUnmuted) {
    auto& v = Voice::getInstance();
    Audio::takePlays();
    v.say("round1");
    // No frames run between these calls, so round1 is still sounding when both the goodbye and the
    // hello start. The store follows each switch at once.
    v.switchCommentaries();
    EXPECT_TRUE(Voice::muteVoices);
    EXPECT_TRUE(eng::toBool(store().loadSO("mute_voices")));
    v.switchCommentaries();
    EXPECT_FALSE(Voice::muteVoices);
    EXPECT_FALSE(eng::toBool(store().loadSO("mute_voices")));
    EXPECT_EQ(assets(Audio::takePlays()),
              (std::vector<std::string>{"V_RoundOne", "V_ImGoingToGetSomeSnacks", "V_ImBackDidIMissAnything"}));
}

TEST_F(SoundPlayersTest, TheLoopIsDrawnOneFourthOneHalfOneFourth) {
    Music::init();
    // Seeding just before playLoop makes its first draw decide the song. round(2r) gives 0 below
    // .25, 1 from there to .75 and 2 above: .236 doubles to .472 and rounds to 0, while .272
    // doubles to .544 and rounds to 1.
    auto loopFor = [](std::uint64_t seed) {
        eng::Random::seed(seed);
        Audio::takePlays();
        Music::playLoop();
        auto plays = Audio::takePlays();
        EXPECT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays.empty() || plays[0].player == "music");
        // A failed EXPECT does not stop the lambda, so an empty list must not be indexed here.
        return plays.empty() ? std::string() : plays[0].asset;
    };
    // round(2r) of each seed's first draw, near the ends of the middle half.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {40, "M_song1"},  // r = .236
        {28, "M_song2"},  // r = .272
        {19, "M_song2"},  // r = .734
        {7, "M_song3"},   // r = .754
    };
    for (auto [seed, song] : cases) EXPECT_EQ(loopFor(seed), song) << seed;
    std::map<std::string, int> count;
    const int runs = 800;
    for (int seed = 0; seed < runs; ++seed) ++count[loopFor(static_cast<std::uint64_t>(seed))];
    // Over 800 runs the standard deviation is at most about 0.018, so 0.05 is nearly three of
    // them.
    EXPECT_NEAR(count["M_song1"] / double(runs), 0.25, 0.05);
    EXPECT_NEAR(count["M_song2"] / double(runs), 0.5, 0.05);
    EXPECT_NEAR(count["M_song3"] / double(runs), 0.25, 0.05);
    // Only the last loop started is still running.
    EXPECT_EQ(Audio::playingCount(), 1u);
}

TEST_F(SoundPlayersTest, MutedMusicRunsOnSilentlyAndResumesWhereItWas) {
    Music::init();
    EXPECT_TRUE(store().existSO("mute_music"));
    Music::playLoop();
    int ch = Music::currentChannel();
    ASSERT_GT(ch, 0);
    frames(60);
    // Drops the loop's own start, so the empty list after unmuting shows that no track was begun
    // again.
    Audio::takePlays();
    Music::setMute(true);
    EXPECT_EQ(Audio::volume(ch), 0);
    EXPECT_TRUE(eng::toBool(store().loadSO("mute_music")));
    frames(60);
    Music::setMute(false);
    EXPECT_EQ(Music::currentChannel(), ch);
    EXPECT_EQ(Audio::volume(ch), 1);
    // Sixty frames before muting and sixty while muted: the position moves on through the silence.
    EXPECT_NEAR(Audio::elapsedMs(ch), 120 * eng::Clock::FRAME_MS, 1e-6);
    EXPECT_TRUE(Audio::takePlays().empty());  // not restarted
    // A track started while muted starts silent; the jingle leaves the loop running.
    Music::setMute(true);
    Music::playJingle();
    auto plays = Audio::takePlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].asset, "M_jingle");
    EXPECT_EQ(plays[0].volume, 0);
    EXPECT_TRUE(Audio::playing(ch));
}

TEST_F(SoundPlayersTest, AMutedEffectRaisedOnTheDisplayRootPlaysNothing) {
    eng::Stage root;
    SFX::setStage(root);
    ASSERT_TRUE(store().existSO("mute_sfx"));
    Audio::takePlays();
    SFX::setMute(true);
    EXPECT_TRUE(eng::toBool(store().loadSO("mute_sfx")));
    game::raiseSoundEvent("SFX_gong");
    EXPECT_TRUE(Audio::takePlays().empty());
    SFX::setMute(false);
    game::raiseSoundEvent("SFX_gong");
    // A name that is no effect leaves no play, and the effect after it still sounds.
    game::raiseSoundEvent("SFX_notAnEffect");
    SFX::playSound("SFX_pen1a");
    auto plays = Audio::takePlays();
    ASSERT_EQ(assets(plays), (std::vector<std::string>{"SFX_gong", "SFX_pen1a"}));
    EXPECT_EQ(plays[0].player, "sfx");
}

TEST_F(SoundPlayersTest, StoredMuteFlagsAreReadAtStartUp) {
    // Both flags are saved before setStage and Music::init, because those calls read them.
    store().saveSO("mute_sfx", true);
    store().saveSO("mute_music", true);
    eng::Stage root;
    SFX::setStage(root);
    Music::init();
    EXPECT_TRUE(SFX::muteSFX);
    EXPECT_TRUE(Music::muteMusic);
    Audio::takePlays();
    game::raiseSoundEvent("SFX_gong");
    Music::playLoop();
    auto plays = Audio::takePlays();
    // The mutes work differently: a muted effect leaves no play at all, while muted music is still
    // started, at volume 0. The single play is therefore the loop.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].volume, 0);
}

// A booted game on SDL's dummy device.
class BackgroundSilenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::ArtLibrary::instance().clear();
        std::string err;
        // A start-up clip long enough to reach the jingle's frame, and a quick transition.
        ASSERT_TRUE(eng::ArtLibrary::instance().loadText(R"({"symbols": [
            {"id": "LoaderMC", "type": "clip", "frames": 40, "stops": [40], "layers": []},
            {"id": "TransitionMC", "type": "clip", "frames": 4, "labels": {"transitionMiddle": 2}, "stops": [4],
             "layers": []}]})",
                                                         "test", err))
            << err;
        // SDL reads this variable when audio is opened, so it has to be set before Audio::open.
        // The test then needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(Audio::open());
        Audio::resetForTests();
        Audio::setSoundFolder(game::assetsDir() + "/sounds");
        eng::WindowOptions wo;
        wo.headless = true;
        app_ = std::make_unique<eng::App>(wo);
        main_ = std::make_shared<game::Main>(*app_);
        app_->stage().addChild(main_);
    }
    void TearDown() override {
        app_.reset();
        Audio::resetForTests();
        // The master volume belongs to the whole mixer. A test that stopped while the app was
        // deactivated would otherwise leave it at 0.
        Audio::setMasterVolume(1);
        Audio::close();
        eng::ArtLibrary::instance().clear();
    }
    // Steps the whole app, with its start-up clip and transition, where the other fixture runs
    // eng::Timer.
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->frame(false);
    }

    testsupport::VirtualClock clock_;
    testsupport::FreshStore store_{"sound-background", false};
    std::unique_ptr<eng::App> app_;
    std::shared_ptr<game::Main> main_;
};

TEST_F(BackgroundSilenceTest, TheStartUpJinglePlaysOnceAndTheBackgroundSilencesAllOnTopOfTheMutes) {
    // Twice the 40 frames of the start-up clip, so the jingle has had its chance to play and also
    // to play a second time by mistake.
    frames(80);
    auto plays = Audio::takePlays();
    EXPECT_EQ(std::count_if(plays.begin(), plays.end(), [](auto& p) { return p.asset == "M_jingle"; }), 1);

    Music::setMute(true);
    Music::playLoop();
    int loop = Music::currentChannel();
    app_->deactivate();
    // Passing -1 asks the mixer for its current volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    app_->activate();
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    EXPECT_EQ(Audio::volume(loop), 0);  // still muted
    Audio::takePlays();
    SFX::setMute(true);
    game::raiseSoundEvent("SFX_gong");
    EXPECT_TRUE(Audio::takePlays().empty());
    SFX::setMute(false);
    game::raiseSoundEvent("SFX_gong");
    EXPECT_EQ(Audio::takePlays().size(), 1u);
}

}  // namespace
