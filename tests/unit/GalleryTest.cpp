// The gallery's strip physics, group filter and purchases, on the shipped art.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ArtLibrary.h"
#include "engine/Audio.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/Value.h"
#include "game/presentation/Efecto.h"
#include "game/progress/RingManager.h"
#include "game/screens/Gallery.h"
#include "game/services/Analytics.h"
#include "game/shell/Assets.h"
#include "game/skins/SkinManager.h"

#include "TestSupport.h"

namespace {

using game::Gallery;

// The gallery on a stage of 864 x 486 pixels with the canvas origin at its centre, so
// that a device pixel is a canvas unit: x = 432 is the strip's centre.
class GalleryTest : public ::testing::Test {
protected:
    // Half the stage size; adding them turns a canvas position into the stage point a touch needs.
    static constexpr double CX = 432, CY = 243;

    void SetUp() override {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
        // Drops events left by earlier tests, since the purchase test counts its own.
        game::Analytics::getInstance().takeEvents();
        eng::Audio::setSoundFolder(game::assetsDir() + "/sounds");
        stage_->setSize(864, 486);
        root_->setPosition(CX, CY);
        stage_->addChild(root_);
        gallery_ = std::make_shared<Gallery>();
        root_->addChild(gallery_);
        // The menu sets the flat price each time it opens, before any gallery.
        game::SkinManager::getInstance().updateCost();
        gallery_->init();
    }
    void TearDown() override {
        // The gallery goes first, while its stage and art still exist; the tween, sound and effect
        // state is static and would reach the next test.
        gallery_->destroy();
        stage_->removeChildren();
        eng::Tween::clearAll();
        eng::Audio::resetForTests();
        game::Efecto::resetForTests();
        eng::ArtLibrary::instance().clear();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first so that the rest of the frame sees the new time; tweens come
            // last and act on what the gallery's update left.
            eng::Clock::advanceFrame();
            eng::Timer::updateAll();
            stage_->advanceTimeline();
            gallery_->update();
            eng::Tween::updateAll();
        }
    }
    // Drags from `fromX` to `toX` (canvas units from the centre) in one move, a frame
    // before and after it, and lets go.
    void fling(double fromX, double toX) {
        // At 200 below the centre the press misses the pedestals, which end at y 24, and so cannot
        // count as a tap on a thumbnail.
        stage_->touchBegin(1, {CX + fromX, CY + 200});
        frames(1);
        stage_->touchMove(1, {CX + toX, CY + 200});
        frames(1);
        stage_->touchEnd(1, {CX + toX, CY + 200});
    }
    // Drags by `dx` and holds the finger still a frame before letting go: no fling.
    void dragBy(double dx) {
        stage_->touchBegin(1, {CX, CY + 200});
        frames(1);
        stage_->touchMove(1, {CX + dx, CY + 200});
        // Two frames: the first measures the drag, the second sees no movement and brings the
        // speed to 0 before the release.
        frames(2);
        stage_->touchEnd(1, {CX + dx, CY + 200});
    }
    double x() const { return gallery_->strip->getX(); }
    // The strip x that centres the last thumbnail: three thumbnails 170 apart give -(3 - 1) * 170
    // = -340. The cast comes before the subtraction because size() is unsigned and its negative
    // would wrap.
    double lastRest() const { return -(static_cast<double>(gallery_->thumbs.size()) - 1) * gallery_->sepX; }
    void settle() { frames(240); }

    testsupport::FreshStore store_{"gallery"};
    testsupport::VirtualClock clock_;
    std::shared_ptr<eng::Stage> stage_ = std::make_shared<eng::Stage>();
    std::shared_ptr<eng::Container> root_ = std::make_shared<eng::Container>();
    std::shared_ptr<Gallery> gallery_;  // built once the art is loaded
};

TEST_F(GalleryTest, OpensOnAllGroupsWithOneThumbnailPerVisibleCharacterAndTheCardAfterThem) {
    EXPECT_EQ(gallery_->skinGroup, -1);
    ASSERT_EQ(gallery_->thumbs.size(), game::SkinManager::getInstance().getAllSkins(-1).size());
    EXPECT_EQ(gallery_->currentSkin->id, 0);
    for (size_t i = 0; i < gallery_->thumbs.size(); ++i) {
        EXPECT_EQ(gallery_->thumbs[i].clip->getX(), static_cast<double>(i) * 170);
        EXPECT_EQ(gallery_->thumbs[i].clip->getY(), -96);
        EXPECT_EQ(gallery_->thumbs[i].clip->currentLabel(), "gallery");
    }
    // The card takes the next free slot: with n thumbnails the last is at (n - 1) * 170 and the
    // card at n * 170.
    EXPECT_EQ(gallery_->comingSoon->getX(), 170.0 * static_cast<double>(gallery_->thumbs.size()));
    // A locked character is a black silhouette without a face; an unlocked one is not.
    auto& locked = gallery_->thumbs[2];
    ASSERT_TRUE(locked.skin->locked);
    EXPECT_EQ(locked.clip->get<eng::MovieClip>("dedo")->getColorTransform().rm, 0);
    EXPECT_FALSE(locked.clip->getDescendant("caras")->isVisible());
    EXPECT_EQ(gallery_->thumbs[0].clip->get<eng::MovieClip>("dedo")->getColorTransform().rm, 1);
    EXPECT_TRUE(gallery_->thumbs[0].clip->getDescendant("caras")->isVisible());
}

TEST_F(GalleryTest, AFlingFasterThanSixtyCoastsAtSixtyAndSlowsByATenthAFrame) {
    fling(300, -300);  // 600 units in one frame
    EXPECT_DOUBLE_EQ(gallery_->speed, -600);  // the finger's own speed
    double released = x();
    // The cap acts when the strip moves, not on release: -600 is cut to -60, the strip moves 60,
    // and the speed then drops to -60 * 0.9 = -54.
    frames(1);
    EXPECT_DOUBLE_EQ(x(), released - 60);
    EXPECT_DOUBLE_EQ(gallery_->speed, -54);
    frames(1);
    EXPECT_DOUBLE_EQ(x(), released - 114);
}

TEST_F(GalleryTest, TheStripNeverRestsOnTheComingSoonCard) {
    // Dragged past the last character to the card, then let go: it comes back.
    double far = -gallery_->strip->getBounds(root_.get()).w;
    stage_->touchBegin(1, {CX, CY + 200});
    frames(1);
    // Goes 500 beyond the strip's whole width, so the drag passes the card whatever the number of
    // characters.
    stage_->touchMove(1, {CX + far - 500, CY + 200});
    frames(1);
    EXPECT_LT(x(), lastRest());  // the card is in view while dragged
    stage_->touchEnd(1, {CX + far - 500, CY + 200});
    settle();
    // lastRest() counts characters and leaves out the card, whose own slot would be 170 further
    // left.
    EXPECT_DOUBLE_EQ(std::round(x()), lastRest());
    EXPECT_EQ(gallery_->currentSkin, gallery_->thumbs.back().skin);
}

TEST_F(GalleryTest, ItSnapsToTheNearestThumbnailAndDrawsTheCentredOneLarge) {
    // -300 lies between thumbnail 1 at -170 and thumbnail 2 at -340; it is 130 from one and 40
    // from the other, so the strip goes to -340.
    dragBy(-300);
    settle();
    EXPECT_NEAR(x(), -340, 1e-6);
    EXPECT_EQ(gallery_->currentSkin, gallery_->thumbs[2].skin);
    EXPECT_DOUBLE_EQ(gallery_->thumbs[2].clip->getScaleX(), 1.8);
    EXPECT_DOUBLE_EQ(gallery_->thumbs[1].clip->getScaleX(), 1);
    auto plays = eng::Audio::takePlays();
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [](auto& p) { return p.asset == "SFX_clack"; }));
}

TEST_F(GalleryTest, AReleaseOnAThumbnailIsATapOnlyWhenTheFingerMovedLessThanThirty) {
    struct Case {
        // Signed, in canvas units; -45 shows that a move to the left counts by its size. The limit
        // itself, 30, is no longer a tap.
        double moved;
        bool tap;
    } cases[] = {{0, true}, {29, true}, {30, false}, {-45, false}};
    frames(60);  // the strip's opening jump is over
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        // A tap in the row before leaves a target and the click flag set, which would falsify this
        // row.
        gallery_->click = false;
        gallery_->xTo = Gallery::NO_TARGET;
        gallery_->strip->setX(0);
        frames(1);
        // Thumbnail 1 stands at 170 on the strip; its pedestal covers y -20 to 24.
        eng::Point on{CX + 170, CY};
        stage_->touchBegin(1, on);
        stage_->touchMove(1, {on.x + c.moved, on.y});
        stage_->touchEnd(1, {on.x + c.moved, on.y});
        EXPECT_EQ(gallery_->click, c.tap);
        // The target is the negative of the thumbnail's own x, which brings it to the centre.
        EXPECT_EQ(gallery_->xTo, c.tap ? -170 : Gallery::NO_TARGET);
    }
    // The last tap glides the strip to thumbnail 1 and ends there.
    gallery_->click = false;
    gallery_->xTo = Gallery::NO_TARGET;
    gallery_->strip->setX(0);
    stage_->touchBegin(1, {CX + 170, CY});
    stage_->touchEnd(1, {CX + 170, CY});
    settle();
    EXPECT_FALSE(gallery_->click);
    EXPECT_EQ(gallery_->xTo, Gallery::NO_TARGET);
    EXPECT_NEAR(x(), -170, 1e-6);
}

TEST_F(GalleryTest, SwitchingToASmallerGroupWhileFarRightComesBackToItsLastCharacter) {
    // Taken while all groups are shown; after the switch lastRest() follows the shorter list.
    double farRight = lastRest();
    gallery_->strip->setX(farRight);
    frames(1);
    gallery_->nextGroup();
    EXPECT_EQ(gallery_->skinGroup, 0);
    auto classic = game::SkinManager::getInstance().getAllSkins(0);
    ASSERT_EQ(gallery_->thumbs.size(), classic.size());
    EXPECT_EQ(x(), farRight);  // left where it was
    settle();
    EXPECT_DOUBLE_EQ(std::round(x()), lastRest());
    EXPECT_EQ(gallery_->currentSkin->id, classic.back()->id);
}

TEST_F(GalleryTest, TheGroupButtonSkipsAGroupWithNoVisibleCharacter) {
    std::vector<int> seen;
    // Twelve presses pass a full round: eight groups from 0 to 7, then 9, then -1 for all groups,
    // and two more to show it starts again.
    for (int i = 0; i < 12; ++i) {
        gallery_->nextGroup();
        seen.push_back(gallery_->skinGroup);
    }
    // Group 8 holds only the hidden character.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, -1, 0, 1}));
}

TEST_F(GalleryTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        // Rings missing from the price: 1 short must be refused, and 0 short must buy and leave a
        // balance of 0.
        int shortBy;
        bool bought;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortBy);
        // The drags add up: from 0 the strip rests at -340, from there at -680, so the second row
        // is offered another character.
        dragBy(-300);
        settle();
        auto skin = gallery_->currentSkin;
        ASSERT_TRUE(skin->locked);
        int balance = skin->cost - c.shortBy;
        // Written after the strip has settled, because the balance depends on the price of the
        // character now centred.
        game::Tessal::getInstance().saveSO("rings", std::int64_t{balance});
        std::string before = eng::toText(game::Tessal::getInstance().loadSO("skins"));
        gallery_->unlock();
        frames(1);
        EXPECT_EQ(game::RingManager::getRings(), c.bought ? 0 : balance);
        EXPECT_EQ(skin->locked, !c.bought);
        EXPECT_EQ(eng::toText(game::Tessal::getInstance().loadSO("skins")) != before, c.bought);
        EXPECT_EQ(gallery_->glow != nullptr, c.bought);
        EXPECT_EQ(gallery_->_asset->get<eng::TextField>("label")->getText(),
                  c.bought ? skin->name : std::to_string(skin->cost));
        auto events = game::Analytics::getInstance().takeEvents();
        if (!c.bought) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].category, "BuyCharacter");
        EXPECT_EQ(events[0].action, "Gallery");
        EXPECT_EQ(events[0].label, skin->name);
        EXPECT_EQ(events[1].category, "Characters");
        EXPECT_EQ(events[1].action, "UnlockedCount");
        // Two characters start unlocked and this purchase adds the third; the refused row added
        // none.
        EXPECT_EQ(events[1].value, 3);
        EXPECT_EQ(gallery_->_asset->get<eng::TextField>("ringsCounter.ringsAmount")->getText(), "0");
    }
}

TEST_F(GalleryTest, ASecondPurchaseInARowIsChargedOnceAndListedOnce) {
    game::Tessal::getInstance().saveSO("rings", std::int64_t{10000});
    for (double by : {-340.0, -170.0}) {
        dragBy(by);
        settle();
        gallery_->unlock();
        frames(1);
        gallery_->unlock();  // the character is no longer offered
    }
    EXPECT_EQ(game::Tessal::getInstance().loadSO("skins"), eng::Value{std::string("[0,1,2,12]")});
    // Four calls to unlock() but two prices paid, since the repeat calls find the character
    // unlocked.
    EXPECT_EQ(game::RingManager::getRings(), 10000 - 2 * game::SkinManager::flatCost);
    EXPECT_FALSE(gallery_->currentSkin->locked);
}

TEST_F(GalleryTest, TheGlowTurnsGrowsFadesAndGoes) {
    game::Tessal::getInstance().saveSO("rings", std::int64_t{10000});
    dragBy(-340);
    settle();
    gallery_->unlock();
    // A reference of its own keeps the glow alive after the gallery drops it, so its parent can
    // still be read at the end.
    auto glow = gallery_->glow;
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->getParent(), gallery_->_asset.get());
    // A lower index is drawn earlier, so the glow lies behind the strip.
    EXPECT_LT(gallery_->_asset->getChildIndex(glow.get()), gallery_->_asset->getChildIndex(gallery_->strip.get()));
    frames(30);
    EXPECT_NEAR(glow->getScaleX(), 1, 1e-3);
    // 150 degrees in 30 frames is 5 a frame.
    EXPECT_NEAR(glow->getRotation(), 150, 1e-6);
    frames(40);
    EXPECT_EQ(gallery_->glow, nullptr);
    EXPECT_EQ(glow->getParent(), nullptr);
}

}  // namespace
