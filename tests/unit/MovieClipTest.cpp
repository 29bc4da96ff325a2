/*
 * Checks how clips built from JSON art play, jump, keep their children and run frame scripts, and
 * how bad art is reported. SetUp loads ART into the shared library, tests create "Outer" from it
 * and move it with tick(), and both the library and the class scripts are emptied around each test
 * because they are global.
 */
#include <gtest/gtest.h>

#include "engine/ArtLibrary.h"
#include "engine/MovieClip.h"
#include "engine/Shape.h"

namespace {

// A 10-frame clip: a dot that moves 0 -> 90 across frames 1-10 on a tween, a child
// clip "inner" placed on frames 1-5 then replaced by another one, labels and a stop.
const char* ART = R"({"symbols": [
  {"id": "dot", "type": "shape", "paths": [{"d": "M -5 -5 L 5 -5 L 5 5 L -5 5 Z", "fill": "#ff0000"}]},
  {"id": "Inner", "type": "clip", "frames": 3, "layers": [{"keys": [{"frame": 1, "symbol": "dot"}]}]},
  {"id": "Other", "type": "clip", "frames": 2, "layers": [{"keys": [{"frame": 1, "symbol": "dot"}]}]},
  {"id": "Outer", "type": "clip", "frames": 10, "labels": {"start": 1, "middle": 5, "late": 8}, "stops": [10],
   "layers": [
     {"name": "mover", "keys": [
       {"frame": 1, "symbol": "dot", "name": "mover", "x": 0, "tween": true},
       {"frame": 10, "symbol": "dot", "name": "mover", "x": 90}]},
     {"name": "inner", "keys": [
       {"frame": 1, "duration": 4, "symbol": "Inner", "name": "inner"},
       {"frame": 5, "symbol": "Inner", "name": "inner"},
       {"frame": 8, "symbol": "Other", "name": "inner"}]}
   ]}
]})";

class MovieClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MovieClip::clearClassFrameScripts();
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadText(ART, "test", err)) << err;
    }
    void TearDown() override {
        eng::ArtLibrary::instance().clear();
        eng::MovieClip::clearClassFrameScripts();
    }
    // Advances the one clip directly, without a stage or clock. The first call on a new clip stays
    // on frame 1, so n calls reach frame n as long as nothing jumps or stops.
    static void tick(eng::MovieClip& c, int n) {
        for (int i = 0; i < n; ++i) c.advanceTimeline();
    }
};

TEST_F(MovieClipTest, PlaysLabelsTweensAndStops) {
    auto clip = eng::ArtLibrary::instance().createClip("Outer");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->totalFrames(), 10);
    EXPECT_EQ(clip->currentFrame(), 1);
    tick(*clip, 1);  // the first tick runs frame 1 without advancing
    EXPECT_EQ(clip->currentFrame(), 1);
    tick(*clip, 4);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->currentLabel(), "middle");
    EXPECT_EQ(clip->currentFrameLabel(), "middle");
    // Nine steps lead from 0 at frame 1 to 90 at frame 10, so frame 5 lies at 4 * 10 = 40.
    EXPECT_NEAR(clip->getChildByName("mover")->getX(), 40, 1e-9);
    tick(*clip, 1);
    // Frame 6 has no label of its own: currentLabel() still gives the last one passed, while
    // currentFrameLabel() is empty.
    EXPECT_EQ(clip->currentLabel(), "middle");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    // Four ticks would reach frame 10; the other six show that the stop holds and the clip does
    // not loop.
    tick(*clip, 10);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_NEAR(clip->getChildByName("mover")->getX(), 90, 1e-9);
}

TEST_F(MovieClipTest, KeepsInstancesAcrossKeysOfTheSameSymbolAndRebuildsOthers) {
    auto clip = eng::ArtLibrary::instance().createClip("Outer");
    auto first = clip->get<eng::MovieClip>("inner");
    ASSERT_TRUE(first);
    // Marks this instance. A rebuilt "inner" would start at frame 1, so finding frame 3 later
    // shows that it was kept.
    first->gotoAndStop(3);
    // Frame 6 belongs to the key at frame 5, which places the same symbol under the same name as
    // the key at frame 1.
    clip->gotoAndStop(6);
    EXPECT_EQ(clip->get<eng::MovieClip>("inner"), first);
    EXPECT_EQ(first->currentFrame(), 3);
    // The key at frame 8 keeps the name but changes the symbol, which forces a new instance.
    clip->gotoAndStop(8);
    auto other = clip->get<eng::MovieClip>("inner");
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->getArtClass(), "Other");
    // The test's own pointer keeps the old child alive, so its detachment can be checked.
    EXPECT_EQ(first->getParent(), nullptr);
    // Layer order is kept: the rebuilt child stays above the mover.
    EXPECT_GT(clip->getChildIndex(other.get()), clip->getChildIndex(clip->getChildByName("mover").get()));
}

TEST_F(MovieClipTest, FrameScriptsRunOnEntryAndMayJump) {
    std::vector<int> seen;
    // The scripts hold `seen` by reference, so they must not run once this body has ended;
    // TearDown drops them.
    eng::MovieClip::addClassFrameScript("Outer", 3, [&](eng::MovieClip& c) {
        seen.push_back(c.currentFrame());
        c.gotoAndPlay("late");
    });
    eng::MovieClip::addClassFrameScript("Outer", 8, [&](eng::MovieClip& c) { seen.push_back(c.currentFrame()); });
    auto clip = eng::ArtLibrary::instance().createClip("Outer");
    // The third tick enters frame 3, whose script jumps to "late", frame 8. That frame's script
    // runs within the same tick, hence {3, 8} after three ticks.
    tick(*clip, 3);
    EXPECT_EQ(seen, (std::vector<int>{3, 8}));
    EXPECT_EQ(clip->currentFrame(), 8);
    tick(*clip, 1);
    EXPECT_EQ(clip->currentFrame(), 9);
}

TEST_F(MovieClipTest, UnknownLabelsAndFramesAreHarmless) {
    auto clip = eng::ArtLibrary::instance().createClip("Outer");
    clip->gotoAndStop("nowhere");
    // An unknown label leaves the clip where it was, while the numbers below are clamped to 1 to
    // 10.
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop(-3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(eng::ArtLibrary::instance().create("Missing"), nullptr);
}

TEST_F(MovieClipTest, MalformedArtNamesTheFileAndPosition) {
    auto& lib = eng::ArtLibrary::instance();
    std::string err;
    // The stray comma stands after the newline, so the error must count lines to say 2.
    EXPECT_FALSE(lib.loadText("{\"symbols\": [\n {\"id\": \"a\",, }]}", "broken.json", err));
    EXPECT_NE(err.find("broken.json: line 2"), std::string::npos) << err;
    // Valid JSON with an unusable path: the error gives the symbol id and the path's index instead
    // of a line.
    EXPECT_FALSE(lib.loadText(R"({"symbols": [{"id": "b", "type": "shape", "paths": [{"d": "M 0 0 A 1 1"}]}]})",
                              "arc.json", err));
    EXPECT_NE(err.find("arc.json: b.paths[0]"), std::string::npos) << err;
    // SetUp already loaded a "dot", so ids must be unique across loads, even when the type
    // differs.
    EXPECT_FALSE(lib.loadText(R"({"symbols": [{"id": "dot", "type": "sprite"}]})", "dup.json", err));
    EXPECT_NE(err.find("defined twice"), std::string::npos) << err;
}

}  // namespace
