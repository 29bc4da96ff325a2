#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Faults of the JSON itself and of the index (ids, types) are found as a file loads,
// wherever in the file they are; the file then adds nothing.
TEST_F(MovieClipTest, MalformedArtNamesTheFileAndPosition) {
    auto& lib = eng::ArtLibrary::instance();
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // The second comma is the 13th character of line 2.
        {"{\"symbols\": [\n {\"id\": \"a\",, }]}", "broken.json: line 2, column 13: malformed JSON"},
        // Deep inside a symbol's paths: a missing comma before "fill", at column 67.
        {R"({"symbols": [{"id": "b", "type": "shape", "paths": [{"d": "M 0 0" "fill": "#fff"}]}]})",
         "broken.json: line 1, column 67: malformed JSON"},
        {R"({"symbols": [{"id": "b", "type": "text", "text": "open]})", "broken.json: line 1, column 57: malformed JSON"},
        {R"({"symbols": [{"id": "b", "type": "shape", "size": 1.}]})", "broken.json: line 1, column 53: malformed JSON"},
        {R"({"symbols": []} [])", "broken.json: line 1, column 17: malformed JSON"},
        {R"({"art": []})", "broken.json: top level"},
        {R"({"symbols": [{"type": "shape"}]})", "broken.json: symbols[0]: a symbol needs an id"},
        {R"({"symbols": [{"id": "c", "type": "circle"}]})", "broken.json: c: type must be"},
        {R"({"symbols": [{"id": "c", "type": "sprite"}, {"id": "dot", "type": "sprite"}]})",
         "broken.json: dot: the id is defined twice"},
        {R"({"symbols": [{"id": "c", "type": "sprite"}, {"id": "c", "type": "shape"}]})",
         "broken.json: c: the id is defined twice"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(lib.loadText(c.text, "broken.json", err)) << c.text;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << "\n" << err;
        EXPECT_FALSE(lib.has("b") || lib.has("c")) << c.text;
    }
}

// A fault in a symbol's content is found when the symbol is first asked for: told once,
// with the file and the place in the symbol; the lookup answers as for an unknown name
// and the file's other symbols still work.
TEST_F(MovieClipTest, DamagedSymbolIsReportedAtItsFirstUse) {
    auto& lib = eng::ArtLibrary::instance();
    std::vector<std::string> faults;
    lib.setFaultHandler([&](const std::string& e) { faults.push_back(e); });
    std::string err;
    ASSERT_TRUE(lib.loadText("{\"symbols\": [\n"
                             " {\"id\": \"good\", \"type\": \"clip\", \"layers\": [{\"keys\": [{\"symbol\": \"dot\"}]}]},\n"
                             " {\"id\": \"arc\", \"type\": \"shape\", \"paths\": [{\"d\": \"M 0 0 A 1 1\"}]},\n"
                             " {\"id\": \"label\", \"type\": \"text\", \"text\": \"\xff\"}\n"
                             "]}",
                             "damaged.json", err))
        << err;
    EXPECT_TRUE(lib.has("arc"));
    EXPECT_TRUE(faults.empty());

    EXPECT_EQ(lib.create("arc"), nullptr);
    EXPECT_EQ(lib.shape("arc"), nullptr);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].find("damaged.json: arc.paths[0]: unsupported path command 'A'"), 0u) << faults[0];

    // Bytes that are no UTF-8 are found by the parse, placed on the symbol's own line.
    EXPECT_EQ(lib.text("label"), nullptr);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[1].find("damaged.json: line 4, column "), 0u) << faults[1];

    auto good = lib.createClip("good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->numChildren(), 1u);

    EXPECT_FALSE(lib.check(err));
    EXPECT_NE(err.find("damaged.json: "), std::string::npos) << err;
    EXPECT_EQ(faults.size(), 2u);
    lib.setFaultHandler({});
}

// check() parses what no lookup reached, so a whole-library check still finds the fault.
// Counts in the art are whole numbers an int holds: one past it (or a fraction) is a fault
// of the file, never converted as it stands.
TEST_F(MovieClipTest, CountsAnIntCannotHoldAreFaults) {
    struct Case {
        const char* symbol;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"id": "t", "type": "text", "maxChars": 6.6e82})", "t.maxChars: expected a whole number of characters"},
        {R"({"id": "t", "type": "text", "maxChars": 4294967301})", "t.maxChars: expected a whole number of characters"},
        {R"({"id": "c", "type": "clip", "frames": 2.4e27})", "c.frames: expected a whole number of frames"},
        {R"({"id": "c", "type": "clip", "frames": 10, "stops": [1.5]})", "c.stops: expected a whole number of frames"},
    };
    for (const Case& c : cases) {
        eng::ArtLibrary lib;
        std::string err;
        ASSERT_TRUE(lib.loadText(std::string(R"({"symbols": [)") + c.symbol + "]}", "counts.json", err)) << err;
        EXPECT_FALSE(lib.check(err)) << c.symbol;
        EXPECT_NE(err.find(std::string("counts.json: ") + c.expected), std::string::npos) << c.symbol << "\n" << err;
    }
    eng::ArtLibrary lib;
    std::string err;
    ASSERT_TRUE(lib.loadText(R"({"symbols": [{"id": "t", "type": "text", "maxChars": 12}]})", "counts.json", err));
    ASSERT_TRUE(lib.check(err)) << err;
    EXPECT_EQ(lib.text("t")->maxChars, 12);
}

TEST_F(MovieClipTest, CheckFindsADamagedSymbolNothingAskedFor) {
    auto& lib = eng::ArtLibrary::instance();
    std::string err;
    EXPECT_TRUE(lib.check(err)) << err;
    ASSERT_TRUE(lib.loadText(R"({"symbols": [{"id": "late", "type": "clip", "frames": 0}]})", "late.json", err)) << err;
    EXPECT_FALSE(lib.check(err));
    EXPECT_EQ(err, "late.json: late.frames: a clip has at least one frame");
}

// Without a handler a damaged symbol ends the program with its fault, as a fault found
// while loading does.
TEST_F(MovieClipTest, DamagedSymbolEndsTheProgramByDefault) {
    auto& lib = eng::ArtLibrary::instance();
    std::string err;
    ASSERT_TRUE(lib.loadText(R"({"symbols": [{"id": "bad", "type": "shape", "paths": [{"fill": "red"}]}]})",
                             "colour.json", err))
        << err;
    EXPECT_EXIT(lib.create("bad"), ::testing::ExitedWithCode(1), "colour.json: bad.paths\\[0\\].fill: a colour must start with #");
}

}  // namespace
