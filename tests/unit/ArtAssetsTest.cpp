// The shipped art holds what the code asks of it: classes, parts, labels and frames.
#include <gtest/gtest.h>

#include "engine/ArtLibrary.h"
#include "engine/MovieClip.h"

namespace {

struct Requirement {
    const char* cls;
    int minFrames;
    std::vector<std::string> labels;
    std::vector<std::string> parts;  // paths of instance names
};

class ArtAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        loaded = lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err);
        error = err;
    }
    static void TearDownTestSuite() { eng::ArtLibrary::instance().clear(); }
    static inline bool loaded = false;
    static inline std::string error;
};

TEST_F(ArtAssetsTest, EveryClassHasItsPartsLabelsAndFrames) {
    ASSERT_TRUE(loaded) << error;
    const std::vector<std::string> bodyLabels = {"Idle", "Ataca", "Golpea", "EsGolpeado",
                                                 "Esquiva", "Gana", "Pierde", "LoopGana"};
    const std::vector<std::string> faceLabels = {"Ataca", "Ataca2", "EsGolpeado", "Idle", "Canchero",
                                                 "Gana1", "Gana2", "Gana3", "Pierde", "MiraAdelante",
                                                 "MiraAdelante2", "MiraAbajo", "SeAburre", "SePreocupa"};
    const Requirement reqs[] = {
        {"TransitionMC", 2, {"transitionMiddle"}, {}},
        {"LoaderMC", 179, {}, {"manos", "logoTessal", "manos.dedoIzq.caras", "manos.dedoDer.dedo"}},
        {"CharactersMC", 2, {}, {"brazoIzq", "brazoDer", "dedoIzq", "dedoDer", "sombraMano"}},
        {"PersonajeMC", 2, bodyLabels, {"caras", "dedo", "cable", "sombrero"}},
        {"CarasMC", 2, faceLabels, {}},
    };
    auto& lib = eng::ArtLibrary::instance();
    for (auto& r : reqs) {
        SCOPED_TRACE(r.cls);
        auto clip = lib.createClip(r.cls);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->totalFrames(), r.minFrames);
        for (auto& l : r.labels) EXPECT_TRUE(clip->hasLabel(l)) << l;
        for (auto& p : r.parts) EXPECT_TRUE(clip->getDescendant(p)) << p;
    }
    if (auto loader = lib.createClip("LoaderMC")) {
        EXPECT_EQ(loader->totalFrames(), 179);
    }
}

TEST_F(ArtAssetsTest, HandColoursAndDefaultCostumesExist) {
    ASSERT_TRUE(loaded) << error;
    auto rig = eng::ArtLibrary::instance().createClip("CharactersMC");
    ASSERT_TRUE(rig);
    for (auto* part : {"brazoIzq", "brazoDer", "dedoIzq.dedo", "dedoDer.dedo"}) {
        auto clip = rig->get<eng::MovieClip>(part);
        ASSERT_TRUE(clip) << part;
        EXPECT_GE(clip->totalFrames(), 14) << part;
    }
    auto costume = rig->get<eng::MovieClip>("dedoIzq.sombrero");
    ASSERT_TRUE(costume);
    for (auto* label : {"Thumbo", "Pollex", "SteelVisor", "Karateka", "Spellslinger"}) EXPECT_TRUE(costume->hasLabel(label)) << label;
    // Showing a costume frame holds it.
    costume->gotoAndStop("Pollex");
    for (int i = 0; i < 5; ++i) costume->advanceTimeline();
    EXPECT_EQ(costume->currentLabel(), "Pollex");
}

TEST_F(ArtAssetsTest, TheTransitionCoversTheWholeScreenAtItsMiddle) {
    ASSERT_TRUE(loaded) << error;
    auto t = eng::ArtLibrary::instance().createClip("TransitionMC");
    ASSERT_TRUE(t);
    t->gotoAndStop("transitionMiddle");
    auto b = t->getBounds(t.get());
    // Wider and taller than any phone shows around the 864 x 486 canvas.
    EXPECT_LE(b.x, -1000);
    EXPECT_GE(b.x + b.w, 1000);
    EXPECT_LE(b.y, -560);
    EXPECT_GE(b.y + b.h, 560);
    t->gotoAndStop(t->totalFrames());
    EXPECT_TRUE(t->getBounds(t.get()).empty());
}

}  // namespace
