/*
 * Drives a HUD over the LevelMC clip and checks what it leaves on screen: bar widths, clip frames
 * and labels, text, visibility and position. HUDTest builds the clip, puts it under root_ and
 * hands it to the HUD in SetUp, so a test body calls the HUD and then reads the result back from
 * the art by dotted path. Changes that take time are stepped with frames() and framesUntil().
 * HUDPlacementTest makes its own clip and HUD for two screen sizes, because the size has to be in
 * place before the HUD gets its art.
 */
#include <gtest/gtest.h>

#include "engine/ArtLibrary.h"
#include "engine/Device.h"
#include "engine/TextField.h"
#include "game/levels/others/HUD.h"
#include "game/shell/StringManager.h"

#include "LevelFixture.h"

namespace {

using game::HUD;

class HUDTest : public levelfixture::MatchFixture<> {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        art_ = eng::ArtLibrary::instance().createClip("LevelMC");
        // A fatal assertion here ends SetUp before a null clip reaches addChild or setAsset.
        ASSERT_TRUE(art_);
        root_->addChild(art_);
        hud_.setAsset(art_, "Ana", "Bo");
    }
    eng::MovieClipPtr part(const std::string& path) { return art_->get<eng::MovieClip>(path); }
    // Measures with the HUD's own widthOf, the counterpart of the setWidth used below, so both
    // sides of a comparison use the same units.
    double width(const std::string& path) { return HUD::widthOf(*art_->getDescendant(path)); }

    eng::MovieClipPtr art_;
    HUD hud_;
};

TEST_F(HUDTest, HealthBarsByHealth) {
    struct Case {
        double health;
        int frame;
        double width;
        bool backBar;
    };
    // The fill is 301.55 wide at full health, scaled by health / 50.01: 50 of 50 stops
    // just short of full; above 50 (only from the network) the part past one bar shows
    // on a second, stacked bar.
    const Case cases[] = {
        {50, 2, 301.489702, false},  // 301.55 x 50 / 50.01
        {25, 2, 150.744851, false},  // 301.55 x 25 / 50.01
        {1.4, 2, 8.441712, false},   // 301.55 x 1.4 / 50.01
        {0, 1, 0, false},
        {-0.4, 1, 0, false},
        {75, 3, 150.684553, true},  // 301.55 x (75 / 50.01 - 1)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        // Puts the bars back to full, so a row cannot pass on what the row before it left behind.
        hud_.resetHud(0, 0);
        // Both sides get the same health, so one row of the table covers the left and the right
        // bar.
        hud_.updateHealth(c.health, c.health);
        for (const char* side : {"hud.hpLeft.", "hud.hpRight."}) {
            std::string s = side;
            EXPECT_EQ(part(s + "energia")->currentFrame(), c.frame);
            EXPECT_NEAR(width(s + "energia"), c.width, 1e-6);
            EXPECT_EQ(art_->getDescendant(s + "energia2")->isVisible(), c.backBar);
        }
    }
}

TEST_F(HUDTest, StrengthBarsAndRecoil) {
    // 279.8 wide at strength 100, in proportion below, never negative.
    const std::pair<double, double> cases[] = {{100, 279.8}, {50, 139.9}, {12.5, 34.975}, {0, 0}, {-5, 0}};
    // Strength 12.5 gives 279.8 x 12.5 / 100 = 34.975, and -5 is held at 0.
    for (auto [strength, w] : cases) {
        hud_.update(strength, strength);
        EXPECT_NEAR(width("hud.hpLeft.fuerza"), w, 1e-9) << strength;
        EXPECT_NEAR(width("hud.hpRight.fuerza"), w, 1e-9) << strength;
    }
    hud_.update(100, 0);
    EXPECT_NEAR(width("hud.hpLeft.fuerza"), 279.8, 1e-9);
    EXPECT_NEAR(width("hud.hpRight.fuerza"), 0, 1e-9) << "each side its own bar";
    // The recoil bar trails the health bar down a tenth of the gap per step: from the
    // full 301.55 towards 150.744851 (health 25), the first step ends at 286.469485.
    HUD::setWidth(*art_->getDescendant("hud.hpLeft.recoil"), 301.55);
    // Only the left side loses health, so the left recoil bar has a gap to close: 301.55 -
    // 150.744851 = 150.805149, a tenth of which is 15.080515.
    hud_.updateHealth(25, 50);
    hud_.updateRecoil(true);
    EXPECT_NEAR(width("hud.hpLeft.recoil"), 286.469485, 1e-6);
    // Nine tenths of the gap remain after a step, so 201 steps in total leave about 150.8 x
    // 0.9^201, near 1e-7, which is inside the tolerance below.
    for (int i = 0; i < 200; ++i) hud_.updateRecoil(true);
    EXPECT_NEAR(width("hud.hpLeft.recoil"), 150.744851, 1e-6);
}

TEST_F(HUDTest, RoundCirclesLightOnce) {
    auto circle = [this](const char* n) { return part(std::string("hud.") + n); };
    // The counts are rounds won by left and right; the flag picks the "perfect" label over
    // "winner" for the circle lit by this call.
    hud_.updateCircles(1, 0, true);
    EXPECT_EQ(circle("win1left")->currentLabel(), "perfect");
    EXPECT_EQ(circle("win2left")->currentFrame(), 1);
    // Lets the lit circle play on from its label, so that a replay would show as a different frame
    // number.
    frames(5);
    int lit = circle("win1left")->currentFrame();
    hud_.updateCircles(1, 1, false);
    EXPECT_EQ(circle("win1right")->currentLabel(), "winner");
    // Left goes from one win to two: only its second circle may start now, while the first keeps
    // the frame noted in lit, as no frames run in between.
    hud_.updateCircles(2, 1, false);
    EXPECT_EQ(circle("win2left")->currentLabel(), "winner");
    EXPECT_EQ(circle("win1left")->currentFrame(), lit) << "a lit circle does not replay";
    EXPECT_EQ(circle("win2right")->currentFrame(), 1);
}

TEST_F(HUDTest, RoundTitleAndHealthFrames) {
    struct Case {
        int l, r;
        const char* title;
        const char* leftFrame;
        const char* rightFrame;
    };
    // The title's number is l + r + 1, and a side's health frame changes once the other side has
    // won a round: 1-0 gives ROUND_2 with the right frame changed.
    const Case cases[] = {{0, 0, "ROUND_1", "normal", "normal"},
                          {1, 0, "ROUND_2", "normal", "round2roto"},
                          {0, 1, "ROUND_2", "round2roto", "normal"},
                          {1, 1, "ROUND_3", "round2roto", "round2roto"}};
    auto title = art_->get<eng::TextField>("frontHud.rounds.roundTXT");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Drains the bars first, so the width check at the end of the loop proves that resetHud
        // refills them. It refills to the whole 301.55, not to the 301.489702 that health 50 would
        // give.
        hud_.updateHealth(10, 0);
        hud_.resetHud(c.l, c.r);
        EXPECT_EQ(title->getText(), game::StringManager::getInstance().getString(c.title));
        EXPECT_EQ(part("hud.hpLeft.healthFrame")->currentLabel(), c.leftFrame);
        EXPECT_EQ(part("hud.hpRight.healthFrame")->currentLabel(), c.rightFrame);
        EXPECT_NEAR(width("hud.hpLeft.energia"), 301.55, 1e-9);
    }
    // The loop would also pass if the lookup merely handed back its key; this rules that out for
    // the last title.
    EXPECT_NE(title->getText(), "ROUND_3") << "the title is the localised string";
}

TEST_F(HUDTest, NamesAndTheBackBarAtStart) {
    EXPECT_EQ(art_->get<eng::TextField>("hud.nameLeft")->getText(), "Ana");
    EXPECT_EQ(art_->get<eng::TextField>("hud.nameRight")->getText(), "Bo");
    // Nothing has been called since setAsset, so these are the states it sets up by itself: no
    // stacked bar, and the fill on the frame used for health above zero.
    EXPECT_FALSE(art_->getDescendant("hud.hpRight.energia2")->isVisible());
    EXPECT_EQ(part("hud.hpLeft.energia")->currentFrame(), 2);
}

TEST_F(HUDTest, HitCounterShowsFromTwoAndBumps) {
    auto counter = part("HitCountLeft");
    auto label = art_->get<eng::TextField>("HitCountLeft.widget.label");
    frames(1);
    // A single hit is no combo: the counter stays stopped and its label empty.
    hud_.updateHitCount("dedoIzq", 1);
    EXPECT_FALSE(counter->isPlaying());
    EXPECT_EQ(label->getText(), "");
    hud_.updateHitCount("dedoIzq", 2);
    EXPECT_TRUE(counter->isPlaying());
    EXPECT_EQ(label->getText(), "2");
    EXPECT_EQ(part("HitCountLeft.widget")->currentLabel(), "left");
    frames(6);
    // The counter has to be past frame 5 already, or finding it on 5 after the next hit would not
    // prove a jump back.
    ASSERT_GT(counter->currentFrame(), 5);
    hud_.updateHitCount("dedoIzq", 3);
    EXPECT_EQ(counter->currentFrame(), 5) << "a rising count bumps the counter again";
    EXPECT_EQ(label->getText(), "3");
    // The first-strike sign, and any name but the left thumb's is the right side.
    hud_.showFirstHit("dedoDer");
    EXPECT_EQ(part("HitCountRight.widget")->currentLabel(), "FirstRight");
    EXPECT_TRUE(part("HitCountRight")->isPlaying());
}

TEST_F(HUDTest, MessageGrowsInThenFadesOutTwiceAsBig) {
    auto msg = part("carteles");
    // Hidden beforehand, so that being visible afterwards is showMessage's doing.
    msg->setVisible(false);
    hud_.showMessage("fight");
    EXPECT_EQ(msg->currentLabel(), "fight");
    EXPECT_TRUE(msg->isVisible());
    EXPECT_EQ(msg->getAlpha(), 0);
    // The message is the last child, which draws it over the rest of the level's art.
    EXPECT_EQ(art_->getChildIndex(msg.get()), static_cast<int>(art_->numChildren()) - 1);
    frames(36);  // 0.6 s: grown in, still wobbling
    EXPECT_NEAR(msg->getScaleX(), 1, 0.1);
    EXPECT_GT(msg->getAlpha(), 0.9);
    EXPECT_TRUE(msg->isVisible());
    // Adds the 36 frames already run, so gone counts from showMessage; at 60 frames a second the
    // full second should take about 60.
    int gone = 36 + framesUntil([&] { return !msg->isVisible(); }, 60);
    EXPECT_GE(gone, 59);  // 0.7 s in and 0.3 s out
    EXPECT_LE(gone, 62);
    EXPECT_NEAR(msg->getScaleX(), 2, 1e-6);
    EXPECT_NEAR(msg->getAlpha(), 0, 1e-6);
    // The next message shrinks from there.
    hud_.showMessage("KO");
    EXPECT_NEAR(msg->getScaleX(), 2, 1e-6);
    frames(1);
    EXPECT_LT(msg->getScaleX(), 2);
}

class HUDPlacementTest : public levelfixture::MatchFixture<> {};

TEST_F(HUDPlacementTest, DisplaysRestOnTheScreenEdgesOfAnyAspect) {
    // At 1280x720 both ratios are 1.481, so the art fills the screen. At 1024x768 the smaller
    // ratio, 1.185, wins and the 486 units of height cover only 576 pixels, leaving 96 above and
    // below; the displays still have to reach the real edges.
    for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        eng::Device::setScreenSize(w, h);
        stage_->setSize(w, h);
        double s = std::min(w / 864.0, h / 486.0);
        root_->setScale(s);
        root_->setPosition(w / 2.0, h / 2.0);
        auto art = eng::ArtLibrary::instance().createClip("LevelMC");
        root_->addChild(art);
        HUD hud;
        hud.setAsset(art, "A", "B");
        auto top = art->getDescendant("hud");
        auto bottom = art->getDescendant("frontHud");
        // Checked before any frame runs: both displays start away from their resting places by the
        // HUD's own constants, then slide in.
        EXPECT_NEAR(top->localToGlobal({0, 0}).y, -HUD::TOP_START, 1e-6);
        EXPECT_NEAR(bottom->localToGlobal({0, 0}).y, h + HUD::BOTTOM_START, 1e-6);
        frames(70);
        EXPECT_NEAR(top->localToGlobal({0, 0}).y, 0, 1e-6);
        EXPECT_NEAR(bottom->localToGlobal({0, 0}).y, h, 1e-6);
        // Takes this size's clip off the root before the next size adds its own.
        root_->removeChild(art.get());
    }
}

}  // namespace
