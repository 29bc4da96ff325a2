// The shipped art holds what the code asks of it: classes, parts, labels and frames.
#include <gtest/gtest.h>

#include "engine/ArtLibrary.h"
#include "engine/MovieClip.h"
#include "engine/TextField.h"

#include "ShippedArt.h"

namespace {

// What one art class must offer. The frame count is a minimum, so art may grow without breaking
// the test, and an empty list asks for nothing. Dots in a part's path step into nested clips:
// "hud.win1left" is the child win1left of the child hud.
struct Requirement {
    const char* cls;
    int minFrames;
    std::vector<std::string> labels;
    std::vector<std::string> parts;  // paths of instance names
};

// The base class supplies `loaded` and `error`. The tests assert `loaded` first, so that missing
// art is reported once with its reason and not as a string of missing clips.
class ArtAssetsTest : public testsupport::ShippedArtTest {};

// Checks the table row by row on a newly created clip. No frame is advanced before the parts are
// looked up, so a part that first appears later in the timeline counts as missing. A class that
// cannot be created ends the test, while missing labels and parts are all reported for the class.
TEST_F(ArtAssetsTest, EveryClassHasItsPartsLabelsAndFrames) {
    ASSERT_TRUE(loaded) << error;
    // Labels are matched as exact strings, so renaming one in the art fails here.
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
        {"LevelMC", 2, {}, {"fondos", "manos", "manos.dedoIzq", "manos.dedoDer", "manos.brazoIzq", "manos.brazoDer",
                            "manos.sombraMano", "hud", "hud.hpLeft", "hud.hpRight", "hud.nameLeft", "hud.nameRight",
                            "hud.win1left", "hud.win2left", "hud.win1right", "hud.win2right", "hud.btBack", "frontHud",
                            "frontHud.rounds.roundTXT", "carteles", "HitCountLeft.widget.label",
                            "HitCountRight.widget.label", "revenge", "menu", "touchLeftA", "touchLeftB", "touchRightA",
                            "touchRightB"}},
        {"KOAnimacionMC", 2, {}, {}},
        {"PopupMC", 3, {"pause", "options", "quit"}, {"ClosePopUpArea", "yes"}},
        {"FightResultsMC", 1, {}, {"resultsTitle.label", "resultsMaxCombo", "resultsMaxComboValue", "resultsFirstHit",
                                   "resultsFirstHitValue", "resultsPerfect", "resultsPerfectValue", "resultsFinalScore",
                                   "resultsFinalScoreValue", "ringsCounter.ringsAmount", "ringsCounter.background",
                                   "rewardedVideo"}},
        {"PlayerStatsMC", 1, {}, {"dedoIzq.sombrero", "dedoIzq.caras", "dedoIzq.dedo", "brazoIzq", "phone.game",
                                  "homeBT", "bt_share"}},
        {"ThumbnailMC", 8,
         {"normal", "seleccionado", "normalLabeled", "perdedor", "perdedorLabeled", "podio", "ganador", "gallery"},
         {"sombrero", "dedo", "caras", "cable"}},
        {"GalleryMC", 1, {}, {"strip", "title", "label", "priceIcon", "unlockBT.label", "groupBT.label", "homeBT",
                              "ringsCounter.ringsAmount", "ringsCounter.background"}},
        {"MoreComingSoonMC", 1, {}, {"label"}},
        {"ResplandorMC", 1, {}, {}},
        {"CreditsMC", 1, {}, {"thumbLeft.sombrero", "thumbRight.sombrero", "thumbLeft.cable", "armLeft", "armRight",
                              "logo", "backBT", "roll.list.art", "roll.list.code", "roll.list.voiceActing",
                              "roll.list.design"}},
        // The menu reaches every part from its first frame, while its intro plays.
        {"MainMenuMC", 34, {}, {"mainButton.label", "mainLeft", "mainRight", "settimgs", "achievements",
                                "highscores", "statsBT", "manos.dedoIzq.cable", "manos.dedoDer.cable", "ThumbLogo",
                                "PromoButton", "giftHolder", "leafCrown", "ringsCounter.ringsAmount",
                                "TXT_Version.label"}},
        {"BotonMC", 2, {}, {"label"}},
        {"PromoButtonMC", 5, {"ad", "facebook", "twitter", "tessal", "rateus"}, {}},
        {"VersusMC", 1, {}, {"manos.dedoIzq.caras", "manos.brazoDer", "confirmLeft", "confirmRight", "confirmDouble",
                             "toggleAILeft", "toggleAIRight", "setLeft.labelLeft", "setRight.labelRight",
                             "dedoLeftNext", "dedoLeftPrev", "dedoRightNext", "dedoRightPrev", "selectedLeft",
                             "selectedRight", "nombre1p", "nombre2p", "ringsCounter.ringsAmount", "radialGlow",
                             "homeBT", "logo.logoglow"}},
        {"RegaloMC", 206, {"loop", "openReward"}, {}},
        {"RegaloCardMC", 7, {"day1", "day2", "day3", "day4", "day5", "earthquake", "newCharacter"},
         {"txtTitle", "txtTap"}},
        {"FloatingNotificationMC", 2, {}, {"label"}},
        {"PromoSkinSetMC", 1, {}, {"title", "subtitle", "glow1", "glow2", "thumb1.sombrero", "thumb8.caras"}},
        {"FlappyLevelMC", 1, {}, {"fondo", "mano", "mano.brazoIzq", "mano.dedoIzq.caras", "mano.dedoIzq.dedo",
                                  "mano.dedoIzq.sombrero", "mano.phone", "mano.phone.pantalla", "btHome", "btRestart",
                                  "btScores", "touchLeftA", "touchRightA"}},
        {"PhoneMC", 2, {"toca"}, {"pantalla"}},
        {"MiniFlappyMC", 1, {}, {"fondo", "score", "ringsCounter.ringsAmount", "ringsCounter.background", "gameOver",
                                 "newBest"}},
        {"BirdMC", 2, {"flap", "gameover"}, {}},
        {"PipesMC", 1, {}, {"left.tubeTop", "left.tubeBottom", "left.capTop", "left.capBottom", "right.tubeTop",
                            "right.tubeBottom", "right.capTop", "right.capBottom"}},
        {"FastTappingMC", 1, {}, {"fondo", "mano.click.body", "mano.brazoIzq", "mano.dedoIzq.caras",
                                  "mano.dedoIzq.dedo", "mesa.labelBest", "mesa.labelYour", "mesa.bestTime",
                                  "mesa.yourTime", "mesa.lapiceros", "hud.pen.body", "hud.barra.energia",
                                  "hud.barra.energia2", "hud.barra.fuerza", "hud.barra.recoil", "HitCount.widget.label",
                                  "newRecord.label", "btHome", "btRestart", "btScores", "touchLeftA", "touchRightA"}},
        {"PenClickMC", 2, {"click1", "click2", "clickRoto"}, {"body"}},
        {"HudPenMC", 2, {"clickRoto"}, {"body"}},
        {"PenBodyMC", 5, {}, {}},
        {"RackMC", 1, {}, {"pen1", "pen2", "pen3", "pen4", "pen5"}},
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
    // The table asks for at least 179 frames; the loader must have exactly that many, so a longer
    // one fails as well.
    if (auto loader = lib.createClip("LoaderMC")) {
        EXPECT_EQ(loader->totalFrames(), 179);
    }
}

TEST_F(ArtAssetsTest, HandColoursAndDefaultCostumesExist) {
    ASSERT_TRUE(loaded) << error;
    auto rig = eng::ArtLibrary::instance().createClip("CharactersMC");
    ASSERT_TRUE(rig);
    // Stops at a missing part, because the next line would otherwise call into a null clip. Each
    // of the four must have 14 frames or more.
    for (auto* part : {"brazoIzq", "brazoDer", "dedoIzq.dedo", "dedoDer.dedo"}) {
        auto clip = rig->get<eng::MovieClip>(part);
        ASSERT_TRUE(clip) << part;
        EXPECT_GE(clip->totalFrames(), 14) << part;
    }
    auto costume = rig->get<eng::MovieClip>("dedoIzq.sombrero");
    ASSERT_TRUE(costume);
    // One costume clip carries all these costumes as labels, so choosing a costume means going to
    // its frame.
    for (auto* label : {"Thumbo", "Pollex", "SteelVisor", "Karateka", "Spellslinger"}) EXPECT_TRUE(costume->hasLabel(label)) << label;
    // Showing a costume frame holds it.
    costume->gotoAndStop("Pollex");
    // Five steps would carry a clip that was still playing off the frame it was sent to.
    for (int i = 0; i < 5; ++i) costume->advanceTimeline();
    EXPECT_EQ(costume->currentLabel(), "Pollex");
}

// The transition hides the screen at its middle label and must leave nothing behind on its last
// frame.
TEST_F(ArtAssetsTest, TheTransitionCoversTheWholeScreenAtItsMiddle) {
    ASSERT_TRUE(loaded) << error;
    auto t = eng::ArtLibrary::instance().createClip("TransitionMC");
    ASSERT_TRUE(t);
    t->gotoAndStop("transitionMiddle");
    // Measured in the clip's own coordinates, whose origin is taken as the middle of the screen.
    // The canvas reaches 432 units to each side and 243 up and down, while the art must reach 1000
    // and 560, a little over twice as far.
    auto b = t->getBounds(t.get());
    // Wider and taller than any phone shows around the 864 x 486 canvas.
    EXPECT_LE(b.x, -1000);
    EXPECT_GE(b.x + b.w, 1000);
    EXPECT_LE(b.y, -560);
    EXPECT_GE(b.y + b.h, 560);
    // An empty box on the last frame means that no art is left covering the screen.
    t->gotoAndStop(t->totalFrames());
    EXPECT_TRUE(t->getBounds(t.get()).empty());
}

// Looks up what the match screen steers by name: health widgets, win circles, announcements, hit
// counters and texts. Several checks ask for the type as well as the name, since a part of another
// type cannot be driven the same way.
TEST_F(ArtAssetsTest, TheMatchArtHoldsWhatTheMatchCodeDrives) {
    ASSERT_TRUE(loaded) << error;
    auto level = eng::ArtLibrary::instance().createClip("LevelMC");
    ASSERT_TRUE(level);
    // The widget and the frame around it are separate clips with their own labels. Both have
    // "normal" and "round2roto", but the hit labels belong to the widget and the losing ones to
    // the frame.
    const std::vector<std::string> hitLabels = {"normal", "round2roto", "golpe", "golpe2round"};
    const std::vector<std::string> frameLabels = {"normal", "round2roto", "pierdefirst", "pierde"};
    for (auto* side : {"hud.hpLeft", "hud.hpRight"}) {
        SCOPED_TRACE(side);
        std::string w = side;
        auto widget = level->get<eng::MovieClip>(w);
        ASSERT_TRUE(widget);
        for (auto& l : hitLabels) EXPECT_TRUE(widget->hasLabel(l)) << l;
        auto frame = level->get<eng::MovieClip>(w + ".healthFrame");
        ASSERT_TRUE(frame);
        for (auto& l : frameLabels) EXPECT_TRUE(frame->hasLabel(l)) << l;
        // Bars are sized by setting their widths against these full widths.
        auto energia = level->get<eng::MovieClip>(w + ".energia");
        ASSERT_TRUE(energia);
        EXPECT_GE(energia->totalFrames(), 2);
        // The main fill is measured on its second frame, so the check above first makes sure that
        // this frame exists.
        energia->gotoAndStop(2);
        EXPECT_NEAR(energia->localBounds().w, 301.55, 0.01);
        // These two must be as wide as the main fill: a half-full bar is 150.775 units wide in
        // each, and a part of another size would not line up with it.
        for (auto* part : {".energia2", ".recoil"}) {
            auto o = level->getDescendant(w + part);
            ASSERT_TRUE(o) << part;
            EXPECT_NEAR(o->localBounds().w, 301.55, 0.01) << part;
        }
        // This bar has a smaller full width of its own, so its half is 139.9 units.
        auto fuerza = level->getDescendant(w + ".fuerza");
        ASSERT_TRUE(fuerza);
        EXPECT_NEAR(fuerza->localBounds().w, 279.8, 0.01);
    }
    for (auto* c : {"hud.win1left", "hud.win2left", "hud.win1right", "hud.win2right"}) {
        auto circle = level->get<eng::MovieClip>(c);
        ASSERT_TRUE(circle) << c;
        EXPECT_TRUE(circle->hasLabel("winner") && circle->hasLabel("perfect")) << c;
        // A new circle has to stand still on its first frame; one that played by itself would run
        // on towards its winner and perfect labels before a round was won.
        EXPECT_EQ(circle->currentFrame(), 1) << c;
        EXPECT_FALSE(circle->isPlaying()) << c;
    }
    auto carteles = level->get<eng::MovieClip>("carteles");
    ASSERT_TRUE(carteles);
    for (auto* l : {"firstRound", "secondRound", "finalRound", "fight", "KO"}) EXPECT_TRUE(carteles->hasLabel(l)) << l;
    for (auto* c : {"HitCountLeft", "HitCountRight"}) {
        auto counter = level->get<eng::MovieClip>(c);
        ASSERT_TRUE(counter) << c;
        // Five frames are needed because a counter that is already showing is bumped by playing it
        // again from frame 5.
        EXPECT_GE(counter->totalFrames(), 5) << c;
        auto widget = counter->get<eng::MovieClip>("widget");
        ASSERT_TRUE(widget) << c;
        for (auto* l : {"FirstLeft", "FirstRight", "left", "right"}) EXPECT_TRUE(widget->hasLabel(l)) << l;
    }
    // Asking for a text field makes a clip or a shape of the same name fail, which a plain lookup
    // by path would let through.
    for (auto* t : {"hud.nameLeft", "hud.nameRight", "frontHud.rounds.roundTXT", "HitCountLeft.widget.label",
                    "HitCountRight.widget.label"})
        EXPECT_TRUE(level->get<eng::TextField>(t)) << t << " is not a text field";
}

// Runs a clip's timeline the way the stage does, at most `limit` frames, until it stops.
void runUntilStopped(eng::MovieClip& clip, int limit) {
    // The first step is taken even if the clip stands still, so a clip that stops on its first
    // frame is still stepped once. The limit ends the loop for a clip that never stops, and the
    // caller's check on the frame or on isPlaying then reports it.
    for (int i = 0; i < limit && (i == 0 || clip.isPlaying()); ++i) clip.advanceTimeline();
}

// Runs the match clips as the stage would and checks where they stop. The same level is used for
// the opening, the hits and the counter, in that order, so the later steps work on a level whose
// opening is over.
TEST_F(ArtAssetsTest, MatchClipsComeToRestWhereTheCodeExpectsThem) {
    ASSERT_TRUE(loaded) << error;
    auto& lib = eng::ArtLibrary::instance();
    auto level = lib.createClip("LevelMC");
    ASSERT_TRUE(level);
    // Taken before the timeline runs, to be compared afterwards: the same pointer shows that the
    // part was kept and not replaced by a new one of the same name.
    auto hud = level->getDescendant("hud");
    // The opening holds on its last frame (the round intro waits for it) and keeps the parts
    // that code has already taken hold of.
    runUntilStopped(*level, 1000);
    EXPECT_EQ(level->currentFrame(), level->totalFrames());
    EXPECT_FALSE(level->isPlaying());
    EXPECT_EQ(level->getDescendant("hud"), hud);

    // A hit ends at rest, so that the next hit plays; the fills keep the widths code gave them.
    for (auto* label : {"golpe", "golpe2round"}) {
        SCOPED_TRACE(label);
        auto widget = level->get<eng::MovieClip>("hud.hpRight");
        ASSERT_TRUE(widget);
        auto energia = widget->getDescendant("energia");
        ASSERT_TRUE(energia);
        // Stands for the width that code gives a damaged bar. If the hit animation had keyframes
        // for the fill's scale, they would overwrite this 0.4 and the check after the loop would
        // fail.
        energia->setScaleX(0.4);
        widget->gotoAndPlay(label);
        // It plays its own segment only, straight into a rest frame.
        for (int i = 0; i < 200 && widget->isPlaying(); ++i) {
            // The loop tests isPlaying before it gets here, so a hit that lands on a rest frame
            // and stops there has already left the loop. Another label seen while the clip still
            // plays means that it ran on into the next segment.
            if (widget->currentLabel() != label) {
                ADD_FAILURE() << "runs into " << widget->currentLabel() << " at frame " << widget->currentFrame();
                break;
            }
            widget->advanceTimeline();
        }
        EXPECT_FALSE(widget->isPlaying());
        std::string rest = widget->currentLabel();
        // Either rest label will do for both hits; what matters is that the widget has stopped on
        // one of them.
        EXPECT_TRUE(rest == "normal" || rest == "round2roto") << rest;
        EXPECT_EQ(widget->getDescendant("energia"), energia);
        EXPECT_DOUBLE_EQ(energia->getScaleX(), 0.4);
    }

    // A hit counter pops up, stays a while and goes back to rest, also after a bump from frame 5.
    auto counter = level->get<eng::MovieClip>("HitCountLeft");
    ASSERT_TRUE(counter);
    // The counter rests on frame 1, so play starts it from there and it must come round to the
    // same frame and stop.
    counter->play();
    runUntilStopped(*counter, 500);
    EXPECT_EQ(counter->currentFrame(), 1);
    // Joins the animation partway, as a further hit does while the counter is still showing.
    counter->gotoAndPlay(5);
    runUntilStopped(*counter, 500);
    EXPECT_EQ(counter->currentFrame(), 1);

    // The knock-out clip is watched for its last frame: it must get there by itself.
    auto ko = lib.createClip("KOAnimacionMC");
    ASSERT_TRUE(ko);
    // Bounds the loop below at 1000 steps, so a clip that stops early or loops back fails the
    // check instead of hanging the test. The frame number is watched and not isPlaying, because
    // reaching the last frame is what counts.
    int n = 0;
    while (ko->currentFrame() < ko->totalFrames() && n++ < 1000) ko->advanceTimeline();
    EXPECT_EQ(ko->currentFrame(), ko->totalFrames());
}

// Uses one popup for all its frames, as a change of frame has to add the parts of the new frame
// and take away those of the old.
TEST_F(ArtAssetsTest, EveryPopupFrameHoldsItsButtonsAndTexts) {
    ASSERT_TRUE(loaded) << error;
    auto popup = eng::ArtLibrary::instance().createClip("PopupMC");
    ASSERT_TRUE(popup);
    // Pairs a frame label with the parts it must show. The names differ between frames: the
    // vibration switch is "vibration" on the pause frame and "toggleVibration" on the options
    // frame.
    const std::vector<std::pair<std::string, std::vector<std::string>>> frames = {
        {"pause", {"vibration", "toggleSFX", "toggleVoiceCommentaries", "toggleMusic", "yes", "ClosePopUpArea", "homeBT"}},
        {"options", {"language", "toggleSFX", "toggleVibration", "toggleVoiceCommentaries", "toggleMusic", "yes",
                     "ClosePopUpArea"}},
        {"quit", {"popupQuestion", "yes", "no", "ClosePopUpArea"}},
    };
    for (auto& [label, parts] : frames) {
        SCOPED_TRACE(label);
        popup->gotoAndStop(label);
        for (auto& p : parts) EXPECT_TRUE(popup->getDescendant(p)) << p;
        // No frame has all five switches, so those that are absent are passed over here; the list
        // above decides which must be there. A switch that is present must have exactly two
        // frames.
        for (auto* toggle : {"vibration", "toggleVibration", "toggleSFX", "toggleVoiceCommentaries", "toggleMusic"})
            if (auto t = popup->get<eng::MovieClip>(toggle)) {
                EXPECT_EQ(t->totalFrames(), 2) << toggle;
            }
    }
    // Buttons of one frame do not linger on another, where they would take taps.
    popup->gotoAndStop("quit");
    // The popup has been through the pause and options frames by now, so homeBT and language would
    // still be found if they had been left behind.
    EXPECT_FALSE(popup->getDescendant("homeBT"));
    EXPECT_FALSE(popup->getDescendant("language"));
    EXPECT_TRUE(popup->get<eng::TextField>("popupQuestion"));
    popup->gotoAndStop("options");
    EXPECT_TRUE(popup->get<eng::TextField>("language.txt_SelectedLanguage"));
    EXPECT_TRUE(popup->get<eng::TextField>("language.label"));
    // Going back from the quit frame must remove its button too, so parts are dropped in both
    // directions along the timeline.
    EXPECT_FALSE(popup->getDescendant("no"));
}

TEST_F(ArtAssetsTest, APipeLeavesBeforeTheNextReachesTheBird) {
    // The flapping game tests the bird against the oldest pipe only: the one before must
    // have left the screen's left edge when the next one reaches the bird.
    ASSERT_TRUE(loaded) << error;
    auto& lib = eng::ArtLibrary::instance();
    auto mini = lib.createClip("MiniFlappyMC");
    auto bird = lib.createClip("BirdMC");
    auto pipe = lib.createClip("PipesMC");
    // All three clips are needed for the sum below, so a missing one ends the test.
    ASSERT_TRUE(mini && bird && pipe);
    auto bg = mini->getDescendant("fondo");
    ASSERT_TRUE(bg);
    eng::Rect screen = bg->localBounds();
    // The sum below takes its screen width from this background, so its size is pinned to keep art
    // of another size from shifting the result.
    EXPECT_EQ(screen.w, 560);
    EXPECT_EQ(screen.h, 410);
    double pipeW = pipe->localBounds().w;
    // Takes the furthest right edge over all the bird's frames, since its outline can change as it
    // flaps and the widest pose is the one a pipe meets first.
    double birdRight = 0;
    for (int f = 1; f <= bird->totalFrames(); ++f) {
        bird->gotoAndStop(f);
        eng::Rect b = bird->localBounds();
        birdRight = std::max(birdRight, b.x + b.w);
    }
    const double spacing = 60 * 4;  // frames between pipes x units per frame
    // The old pipe goes at x < -w/2 - W/2; the next one then stands `spacing` further right.
    double nextLeftEdge = -pipeW / 2 - screen.w / 2 + spacing - pipeW / 2;
    // The bird stands a quarter of the screen left of the middle, at x = -140. With a screen 560
    // wide and pipes 240 apart, the next pipe's left edge is at -280 + 240 - w = -40 - w when the
    // old one goes. It must not be left of -140 + birdRight, so w and birdRight together may come
    // to 100 at most. A pipe 60 wide and a bird reaching 30 give -100 against -110, which passes.
    EXPECT_GE(nextLeftEdge, -screen.w / 4 + birdRight);
}

}  // namespace

namespace {

// A thumb on its arm is held by the fist, as in the match: wherever the art stands a
// thumb on an arm (the two at the same point), the arm is drawn over the thumb's base.
TEST_F(ArtAssetsTest, AFistAlwaysCoversItsThumbsBase) {
    ASSERT_TRUE(loaded) << error;
    auto& lib = eng::ArtLibrary::instance();
    // Counts the pairs found, so that the test cannot pass by finding nothing to compare.
    int pairs = 0;
    // Goes through every symbol in the library instead of a fixed list, so new art with a thumb on
    // an arm is checked without a change here.
    for (const std::string& name : lib.symbolNames()) {
        // A symbol without a timeline has no children to compare.
        if (!lib.timeline(name)) continue;
        auto clip = lib.createClip(name);
        if (!clip) continue;
        for (auto& thumb : clip->children()) {
            if (thumb->getArtClass() != "PersonajeMC") continue;
            for (auto& arm : clip->children()) {
                // The positions are compared exactly on purpose: a thumb that is merely near an
                // arm is not held by it and may be drawn in either order. Both must be direct
                // children of the same clip, so their coordinates share one origin.
                if (arm->getArtClass() != "BrazoMC" || arm->getX() != thumb->getX() || arm->getY() != thumb->getY())
                    continue;
                ++pairs;
                // A child with a higher index is drawn later and so on top, which puts the arm
                // over the thumb.
                EXPECT_GT(clip->getChildIndex(arm.get()), clip->getChildIndex(thumb.get()))
                    << name << " " << thumb->getName();
            }
        }
    }
    // Fewer than nine pairs means that thumbs and arms no longer share their points or that their
    // art classes were renamed, and then the loop above would have skipped them in silence.
    EXPECT_GE(pairs, 9);
}

}  // namespace
