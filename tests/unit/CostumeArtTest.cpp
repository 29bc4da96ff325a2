// The shipped costumes against the roster, and the costume pieces that move by themselves.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/MovieClip.h"
#include "engine/Random.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Utils.h"
#include "game/skins/SkinManager.h"

#include "ShippedArt.h"
#include "TestSupport.h"

namespace {

using eng::MovieClip;
using game::SkinManager;
using game::SkinPtr;
using game::Utils;

// Frame scripts are registered per class and outlive a clip, so they are cleared after each test.
// Otherwise the random starts of one test would disturb another that expects plain timelines. If
// the art did not load, the failed setup keeps the test body from running.
class CostumeArtTest : public testsupport::ShippedArtTest {
protected:
    void SetUp() override { ASSERT_TRUE(loaded) << error; }
    void TearDown() override { MovieClip::clearClassFrameScripts(); }

    // Every character, the hidden one too.
    static std::vector<SkinPtr> roster() {
        std::vector<SkinPtr> all;
        auto& skins = SkinManager::getInstance();
        // A group ends at its first missing index, so a gap would hide the characters behind it.
        // The count of 84 below would show that.
        for (int g = 0; g < SkinManager::groupCant; ++g)
            for (int i = 0; skins.skinExist(i, g); ++i) all.push_back(skins.getSkin(i, g));
        return all;
    }

    // Gives null if the thumb class is missing. The costume is chosen by stopping the "sombrero"
    // clip on the frame of that label.
    static std::shared_ptr<MovieClip> dressedThumb(const std::string& costume) {
        auto thumb = eng::ArtLibrary::instance().createClip("PersonajeMC");
        if (thumb) thumb->get<MovieClip>("sombrero")->gotoAndStop(costume);
        return thumb;
    }

    testsupport::FreshStore store_{"costumes"};
};

// Collects the frame of each costume in a set, where two labels on the same frame fall together
// and make the set smaller than the list.
TEST_F(CostumeArtTest, EveryCharacterHasItsOwnCostumeFrameAndHandColour) {
    auto thumb = eng::ArtLibrary::instance().createClip("PersonajeMC");
    ASSERT_TRUE(thumb);
    auto costume = thumb->get<MovieClip>("sombrero");
    auto finger = thumb->get<MovieClip>("dedo");
    auto arm = eng::ArtLibrary::instance().createClip("BrazoMC");
    ASSERT_TRUE(costume && finger && arm);
    std::vector<SkinPtr> all = roster();
    ASSERT_EQ(all.size(), 84u);
    std::set<int> frames;
    std::vector<std::string> labels;
    for (const SkinPtr& s : all) labels.push_back(s->frame);
    // Two costumes outside the roster, so 84 + 2 = 86 labels need 86 different frames.
    labels.insert(labels.end(), {"AuthorLeft", "AuthorRight"});
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(costume->hasLabel(label));
        costume->gotoAndStop(label);
        frames.insert(costume->currentFrame());
        EXPECT_FALSE(costume->localBounds().empty()) << "draws nothing";
    }
    EXPECT_EQ(frames.size(), labels.size()) << "two costumes share a frame";
    for (const SkinPtr& s : all) {
        EXPECT_GE(s->handFrame, 1) << s->name;
        // One number picks the colour of both finger and arm, so it must lie within the shorter of
        // the two clips.
        EXPECT_LE(s->handFrame, finger->totalFrames()) << s->name;
        EXPECT_LE(s->handFrame, arm->totalFrames()) << s->name;
    }
}

// Where a label a layer lacks leads: "hit" to "attack", "lose2" to "lose1", "win2" to
// "win1", played; a label without a fallback, or whose fallback the layer lacks too,
// plays the layer from its first frame.
const std::map<std::string, std::string> FALLBACKS = {{"hit", "attack"}, {"lose2", "lose1"}, {"win2", "win1"}};

int landingFrame(const MovieClip& layer, const std::string& label) {
    if (layer.hasLabel(label)) return layer.frameOfLabel(label);
    auto f = FALLBACKS.find(label);
    return f != FALLBACKS.end() && layer.hasLabel(f->second) ? layer.frameOfLabel(f->second) : 1;
}

TEST_F(CostumeArtTest, CostumeLayerFallbacksHoldForEveryCostume) {
    const std::vector<std::string> layerLabels = {"idle",  "attack", "hit",  "isHitted", "avoid",
                                                  "ready", "win1",   "lose1", "win2",    "lose2"};
    int full = 0, partial = 0, fellBack = 0;
    for (const SkinPtr& s : roster()) {
        SCOPED_TRACE(s->frame);
        auto thumb = dressedThumb(s->frame);
        ASSERT_TRUE(thumb);
        auto costume = thumb->get<MovieClip>("sombrero");
        int costumeFrame = costume->currentFrame();
        auto layer = costume->get<MovieClip>("animated");
        if (!layer) {
            for (const std::string& label : layerLabels) Utils::changeSombreroAnimation(thumb, label, false);
            EXPECT_EQ(costume->currentFrame(), costumeFrame);
            continue;
        }
        int present = 0;
        for (const std::string& label : layerLabels) {
            present += layer->hasLabel(label);
            for (bool andPlay : {true, false}) {
                layer->gotoAndStop(layer->totalFrames());
                Utils::changeSombreroAnimation(thumb, label, andPlay);
                int want = landingFrame(*layer, label);
                EXPECT_EQ(layer->currentFrame(), want) << label;
                // Only a label of its own may be shown and held.
                EXPECT_EQ(layer->isPlaying(), andPlay || !layer->hasLabel(label)) << label;
                fellBack += !layer->hasLabel(label);
            }
        }
        (present == static_cast<int>(layerLabels.size()) ? full : partial) += 1;
    }
    // The roster has costumes of both kinds, so every branch above was taken.
    EXPECT_GE(full, 1);
    EXPECT_GE(partial, 2);
    EXPECT_GT(fellBack, 0);
}

// Runs a clip's own timeline by one display frame.
void step(MovieClip& c, int frames = 1) {
    for (int i = 0; i < frames; ++i) c.advanceTimeline();
}

TEST_F(CostumeArtTest, TheMemeCostumeShowsOneOfSixFacesAtRandomAndHoldsIt) {
    game::registerCostumeScripts();
    // A fixed seed makes the draws the same on each run, so the test cannot fail by chance.
    eng::Random::seed(7);
    std::set<int> seen;
    // With 120 fresh clips for six faces, a face is hardly ever missed if the choice is even. The
    // first step runs the script that picks the face; the five after it must not move the clip.
    for (int i = 0; i < 120; ++i) {
        auto meme = eng::ArtLibrary::instance().createClip("MemeFaceMC");
        ASSERT_TRUE(meme);
        step(*meme);
        int face = meme->currentFrame();
        step(*meme, 5);
        EXPECT_EQ(meme->currentFrame(), face);
        EXPECT_FALSE(meme->isPlaying());
        seen.insert(face);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Dressing a thumb in the costume builds a new meme face each time.
    auto thumb = dressedThumb("MemeFace");
    ASSERT_TRUE(thumb->getDescendant("sombrero.meme"));
}

TEST_F(CostumeArtTest, RandomStartsLandWhereTheirPiecesSay) {
    game::registerCostumeScripts();
    struct Case {
        const char* cls;
        std::set<int> allowed;  // frames a fresh clip may stand on after its first frame
    };
    // Both ends are included: range(200, 239) holds 40 frames.
    auto range = [](int a, int b) {
        std::set<int> s;
        for (int f = a; f <= b; ++f) s.insert(f);
        return s;
    };
    // The frames 1 and 100 and two runs of 40 make 82 places to start from.
    std::set<int> waiting = {1, 100};
    for (int f : range(200, 239)) waiting.insert(f);
    for (int f : range(300, 339)) waiting.insert(f);
    const std::vector<Case> cases = {
        {"ScreenFaceLoopMC", range(1, 59)},
        {"ScreenFaceWaitMC", waiting},
        {"StreamBandMC", range(1, 11)},
        {"DanceMC", range(1, 11)},
    };
    eng::Random::seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            auto clip = eng::ArtLibrary::instance().createClip(c.cls);
            ASSERT_TRUE(clip);
            step(*clip);
            EXPECT_TRUE(c.allowed.count(clip->currentFrame())) << clip->currentFrame();
            EXPECT_TRUE(clip->isPlaying());
            seen.insert(clip->currentFrame());
        }
        // The smaller of 8 and the allowed count, which is 8 for all four clips, as even the
        // shortest range has 11 frames. A fixed start would give a single value.
        EXPECT_GE(seen.size(), std::min<size_t>(c.allowed.size(), 8)) << "the start is not random";
    }
}

TEST_F(CostumeArtTest, MovingPiecesJumpStopAndLoopOnTheirFrames) {
    game::registerCostumeScripts();
    struct Case {
        const char* cls;
        int from;  // the clip plays from here into the next frame
        int lo, hi;  // where it must then stand
        bool playing;
    };
    // Each `from` is the frame just before one whose script acts. A single value in `lo` and `hi`
    // is a fixed target; a range is a random one, such as 101 to 140 for a skip of 0 to 39 from
    // frame 101.
    const std::vector<Case> cases = {
        {"StreamBandMC", 14, 2, 2, true},     // frame 15 plays on from "idle"
        {"StreamBandMC", 20, 2, 2, true},     // so does frame 21
        {"StreamBandMC", 39, 40, 40, false},  // frame 40 stops
        {"StreamBandMC", 54, 41, 41, true},   // frame 55 plays on from "gana"
        {"DanceMC", 14, 2, 2, true},          // frame 15 plays on from "Idle"
        {"DanceMC", 33, 34, 34, false},       // frame 34 stops
        {"DanceMC", 57, 35, 35, true},        // frame 58 plays on from "Gana"
        {"ScreenFaceLoopMC", 114, 1, 59, true},   // frame 115 starts a new cycle at random
        {"ScreenFaceWaitMC", 100, 101, 140, true},  // frames 101, 200, 300 skip 0 to 39 frames
        {"ScreenFaceWaitMC", 199, 200, 239, true},
        {"ScreenFaceWaitMC", 299, 300, 339, true},
    };
    eng::Random::seed(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " from " + std::to_string(c.from));
        // The repeats are for the random rows, where one draw could fall inside the range by luck.
        for (int i = 0; i < 20; ++i) {
            auto clip = eng::ArtLibrary::instance().createClip(c.cls);
            ASSERT_TRUE(clip);
            // Gets the random start of a fresh clip out of the way, so that the jump to `from`
            // decides where it stands.
            step(*clip);
            clip->gotoAndPlay(c.from);
            // One step enters the next frame and also runs its script: from 39 the clip enters 40
            // and is stopped there, and from 54 it enters 55 and is already at 41.
            step(*clip);
            EXPECT_GE(clip->currentFrame(), c.lo);
            EXPECT_LE(clip->currentFrame(), c.hi);
            EXPECT_EQ(clip->isPlaying(), c.playing);
        }
    }
}

}  // namespace
