/*
 * Checks how Utils::changeSombreroAnimation picks a frame on the "animated" layer inside a thumb's
 * "sombrero" clip. Each test runs on a small art library loaded from ART. The path goes from thumb
 * to costume to layer, and the costume's frame decides which layer is there, if any. One test
 * walks through labels and their fallbacks, the other through thumbs where there is nothing to
 * move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/MovieClip.h"
#include "game/shell/Utils.h"

namespace {

using game::Utils;

// Costume "full" has every label asked for below, "partial" only the fallbacks'
// targets, "bare" no animated layer at all.
const char* ART = R"({"symbols": [
  {"id": "dot", "type": "shape", "paths": [{"d": "M 0 0 L 1 0 L 1 1 Z", "fill": "#fff"}]},
  {"id": "FullLayer", "type": "clip", "frames": 12, "labels": {"idle": 2, "hit": 4, "win2": 6, "lose2": 8, "ready": 10},
   "layers": [{"keys": [{"frame": 1, "symbol": "dot"}]}]},
  {"id": "PartialLayer", "type": "clip", "frames": 12, "labels": {"attack": 3, "win1": 5, "lose1": 7},
   "layers": [{"keys": [{"frame": 1, "symbol": "dot"}]}]},
  {"id": "Costumes", "type": "clip", "frames": 3, "labels": {"full": 1, "partial": 2, "bare": 3},
   "layers": [{"keys": [{"frame": 1, "symbol": "FullLayer", "name": "animated"},
                        {"frame": 2, "symbol": "PartialLayer", "name": "animated"}, {"frame": 3}]}]},
  {"id": "Thumb", "type": "clip", "frames": 4,
   "layers": [{"keys": [{"frame": 1, "symbol": "Costumes", "name": "sombrero"}]}]}
]})";

class CostumeLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-loaded library.
        ASSERT_TRUE(lib.loadText(ART, "costumes", err)) << err;
    }
    void TearDown() override { eng::ArtLibrary::instance().clear(); }
};

TEST_F(CostumeLayerTest, LabelsAndFallbacks) {
    struct Case {
        const char* costume;
        std::string label;
        bool andPlay;
        int frame;  // where the layer must stand
        bool playing;
    };
    // When the label exists, andPlay decides whether the layer runs: "full" with READY and false
    // holds frame 10. When it is missing, the layer plays even with andPlay false: "partial" with
    // HIT lands on "attack", frame 3, and READY, which has no substitute there, on frame 1.
    const std::vector<Case> cases = {
        {"full", Utils::SOM_ANIM_HIT, true, 4, true},
        {"full", Utils::SOM_ANIM_READY, false, 10, false},  // shown and held
        {"full", Utils::SOM_ANIM_WIN_2, false, 6, false},
        {"partial", Utils::SOM_ANIM_HIT, false, 3, true},    // "attack", playing
        {"partial", Utils::SOM_ANIM_WIN_2, true, 5, true},   // "win1"
        {"partial", Utils::SOM_ANIM_LOSE_2, false, 7, true}, // "lose1"
        {"partial", Utils::SOM_ANIM_READY, false, 1, true},  // first frame, playing
        {"full", Utils::SOM_ANIM_AVOID, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.costume) + " " + c.label + (c.andPlay ? " play" : " show"));
        auto thumb = eng::ArtLibrary::instance().createClip("Thumb");
        auto costume = thumb->get<eng::MovieClip>("sombrero");
        // The costume's frame must be chosen before "animated" is fetched, because frames 1 and 2
        // place different symbols under that name.
        costume->gotoAndStop(c.costume);
        auto layer = costume->get<eng::MovieClip>("animated");
        ASSERT_NE(layer, nullptr);
        // No case expects frame 11, so a call that left the layer alone would fail each of them.
        layer->gotoAndStop(11);
        Utils::changeSombreroAnimation(thumb, c.label, c.andPlay);
        EXPECT_EQ(layer->currentFrame(), c.frame);
        EXPECT_EQ(layer->isPlaying(), c.playing);
    }
}

TEST_F(CostumeLayerTest, NoLayerOrNoCostumeDoesNothing) {
    auto thumb = eng::ArtLibrary::instance().createClip("Thumb");
    auto costume = thumb->get<eng::MovieClip>("sombrero");
    costume->gotoAndStop("bare");
    Utils::changeSombreroAnimation(thumb, Utils::SOM_ANIM_IDLE);
    EXPECT_EQ(costume->currentFrame(), 3);
    EXPECT_FALSE(costume->isPlaying());
    // This clip has no "sombrero" child but does have an "idle" label at frame 2, so staying on 5
    // shows that the thumb itself is not moved instead.
    auto noCostume = eng::ArtLibrary::instance().createClip("FullLayer");
    noCostume->gotoAndStop(5);
    Utils::changeSombreroAnimation(noCostume, Utils::SOM_ANIM_IDLE);
    EXPECT_EQ(noCostume->currentFrame(), 5);
    // There is nothing to compare here: the call only has to return.
    Utils::changeSombreroAnimation(nullptr, Utils::SOM_ANIM_IDLE);
}

}  // namespace
