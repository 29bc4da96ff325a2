// The main menu on the shipped art: first build, the daily gift, the carousel, the
// promotion.
#include <gtest/gtest.h>

#include <map>

#include "engine/TextField.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/Regalo.h"
#include "game/promos/PromoNewCharacters.h"
#include "game/shell/ScreenRegistry.h"
#include "game/skins/SkinManager.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

// Each helper asks menu() again when it is called, so a path is looked up in the menu of that
// moment. Tests that open the menu several times can use the helpers after each open without
// keeping old parts.
class MenuTest : public GameFixture {
protected:
    eng::MovieClipPtr clip(const std::string& path) { return menu()._asset->get<eng::MovieClip>(path); }
    eng::DisplayObjectPtr part(const std::string& path) { return menu()._asset->getDescendant(path); }
    std::string text(const std::string& path) {
        auto t = menu()._asset->get<eng::TextField>(path);
        return t ? t->getText() : "<none>";
    }
    // Raises the number of unlocked thumbs to `count` and never lowers it. The number is read
    // again before each id, so an id that adds nothing is passed over. `count` must be within what
    // the roster can reach, as nothing else ends the loop.
    void unlock(int count) {
        auto& roster = game::SkinManager::getInstance();
        for (int id = 2; roster.getUnlockedCount() < count; ++id) roster.forceUnlock(id);
    }
};

TEST_F(MenuTest, FirstBuildOnAFreshStoreWritesTheStartingKeysAndOffersTheGift) {
    boot(true);
    EXPECT_EQ(eng::toInt(store().loadSO("rings")), 3500);
    EXPECT_EQ(store().loadSO("mute_voices"), eng::Value(false));
    // The day of the month: the clock stands on the 5th here, and the next test moves it to the
    // 6th to get a new day.
    EXPECT_EQ(eng::toInt(store().loadSO("day")), 5);
    EXPECT_EQ(eng::toInt(store().loadSO("days")), 1);
    EXPECT_EQ(store().loadSO("claimed"), eng::Value(false));
    EXPECT_EQ(store().loadSO("PromoNewCharacters"), eng::Value(true));
    EXPECT_TRUE(menu()._regalo);
    EXPECT_TRUE(menu().getDescendant("promoNewCharacters"));
    EXPECT_EQ(text("mainButton.label"), "P1 VS P2");
}

TEST_F(MenuTest, TheGiftComesOncePerDayUntilClaimed) {
    boot();
    ASSERT_TRUE(menu()._regalo);
    menuReady();
    frames(30);  // the gift has come up
    // Opening the gift claims the day's prize.
    tap(menu()._regalo->asset());
    EXPECT_EQ(store().loadSO("claimed"), eng::Value(true));

    ASSERT_TRUE(open("Menu"));
    EXPECT_FALSE(menu()._regalo) << "a second menu of the same day";
    EXPECT_EQ(eng::toInt(store().loadSO("days")), 1);

    // Only the date moves; the gift is looked at again when a menu is opened. The stored count
    // goes from 1 to 2 and the claim made on the 5th is taken back.
    eng::Clock::setDate({2026, 3, 6});
    ASSERT_TRUE(open("Menu"));
    EXPECT_TRUE(menu()._regalo) << "the first menu of the next day";
    EXPECT_EQ(eng::toInt(store().loadSO("days")), 2);
    EXPECT_EQ(store().loadSO("claimed"), eng::Value(false));
}

// The prize of each face of the gift's card, in rings: the days pay 100 rings a day,
// the earthquake shakes the menu instead, a new character pays nothing.
const std::map<std::string, int> CARD_PRIZES = {{"day1", 100}, {"day2", 200}, {"day3", 300}, {"day4", 400},
                                                {"day5", 500}, {"earthquake", 0}, {"newCharacter", 0}};

// The menu's art is shaking as the earthquake card shakes it: 30 frames at 50 by 50.
bool menuShakes(const eng::DisplayObjectPtr& art) {
    // The bounds lie a little under 30 and 50: 28 frames at 46 by 46 still count, 27 frames do
    // not. The target must be this very art object, so shakes of other objects are ignored.
    for (const auto& s : game::Efecto::shakes())
        if (s.t == art && s.d >= 28 && s.aX > 45 && s.aY > 45) return true;
    return false;
}

// Splits the tap on the card into its two halves, so a test can read or set the card's face while
// the finger is down. openGiftAndTouchTheCard must come first, because liftAndPay lifts the finger
// at the point it left in at_.
class MenuGiftTest : public MenuTest {
protected:
    // Opens the gift and waits until its card is shown; the finger then goes down on it.
    eng::MovieClipPtr openGiftAndTouchTheCard() {
        menuReady();
        auto gift = menu()._regalo;
        // ASSERT_TRUE returns without a value and cannot be used in a function that returns a
        // clip, hence the EXPECT and the null return, which callers assert on.
        EXPECT_TRUE(gift);
        if (!gift) return nullptr;
        frames(30);
        tap(gift->asset());
        // The wait ends when the clip stops or after 200 frames; the frame check that follows
        // tells a shown card from a stop elsewhere or a wait that ran out.
        for (int i = 0; i < 200 && gift->asset()->isPlaying(); ++i) frames(1);
        EXPECT_EQ(gift->asset()->currentFrame(), game::Regalo::CARD_SHOWN_FRAME);
        auto card = gift->asset()->get<eng::MovieClip>("card");
        eng::Rect r = card->getBounds();
        at_ = {r.cx(), r.cy()};
        // liftAndPay must use the same touch id, 7, and the same point for the stage to see one
        // finger going down and up.
        app_->stage().touchBegin(7, at_);
        frames(1);
        return card;
    }
    // Lifts the finger and runs frames until the gift has paid and gone.
    void liftAndPay() {
        app_->stage().touchEnd(7, at_);
        for (int i = 0; i < 120 && menu()._regalo; ++i) frames(1);
        EXPECT_FALSE(menu()._regalo);
    }
    eng::Point at_;
};

TEST_F(MenuGiftTest, TheGiftPaysTheCardItShowsWhenTappedThrough) {
    boot();
    auto card = openGiftAndTouchTheCard();
    ASSERT_TRUE(card);
    const int before = game::RingManager::getRings();
    // The prize is the face the card shows as the finger lifts.
    const std::string face = card->currentLabel();
    // A face missing from the table fails here by name; otherwise CARD_PRIZES.at would throw
    // below.
    ASSERT_TRUE(CARD_PRIZES.count(face)) << face;
    liftAndPay();
    EXPECT_EQ(game::RingManager::getRings(), before + CARD_PRIZES.at(face)) << face;
    // The gift took its shadow with it: nothing is left where it stood.
    auto holder = part("giftHolder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getBounds().w, 0);
}

TEST_F(MenuGiftTest, EachFaceOfTheCardPaysItsPrize) {
    boot();
    for (const auto& [face, prize] : CARD_PRIZES) {
        SCOPED_TRACE(face);
        // Opening the gift in the previous round stored the claim, and the date does not change
        // here, so without this reset the next menu would have no gift.
        store().saveSO("claimed", false);
        ASSERT_TRUE(open("Menu"));
        auto card = openGiftAndTouchTheCard();
        ASSERT_TRUE(card);
        // Set after the touch and before the lift, since the face shown at the lift decides the
        // prize.
        card->gotoAndStop(face);
        const int before = game::RingManager::getRings();
        liftAndPay();
        EXPECT_EQ(game::RingManager::getRings(), before + prize);
        // The map runs in key order, so newCharacter follows earthquake and also checks that the
        // earlier shake is not found on its own menu's art.
        EXPECT_EQ(menuShakes(menu()._asset), face == "earthquake");
    }
}

// The menu starts on its first entry, P1_VS_P2: one step left lands on the last, one step right
// returns to the first, and another reaches the second.
TEST_F(MenuTest, TheCarouselWrapsBothWays) {
    boot();
    menuReady();
    const auto& keys = menu()._keys;
    ASSERT_EQ(keys.back(), "QUIT_GAME");
    tap(part("mainLeft"));
    EXPECT_EQ(menu().currentKey(), "QUIT_GAME");
    EXPECT_EQ(text("mainButton.label"), "QUIT GAME");
    tap(part("mainRight"));
    EXPECT_EQ(menu().currentKey(), "P1_VS_P2");
    tap(part("mainRight"));
    EXPECT_EQ(menu().currentKey(), "P1_VS_CPU");
    EXPECT_TRUE(part("manos.dedoDer.cable")->isVisible()) << "the computer's wire on P1 VS CPU";
}

TEST_F(MenuTest, LockedLookOfTheTournamentAndThePenChallenge) {
    struct Case {
        int unlocked;
        const char* entry;
        int frame;  // 2: locked
        const char* label2;
    };
    // The tournament opens at 8 thumbs (5 + 3, 6 + 2) and the pen challenge at 6 (5 + 1). Rows
    // must keep `unlocked` from falling, because unlock() cannot lock thumbs again.
    const Case cases[] = {
        {5, "TOURNAMENT", 2, "Unlock 3 more thumbs"},
        {5, "PEN_CHALLENGE", 2, "Unlock 1 more thumb"},
        {6, "PEN_CHALLENGE", 1, nullptr},
        {6, "TOURNAMENT", 2, "Unlock 2 more thumbs"},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " with " + std::to_string(c.unlocked));
        unlock(c.unlocked);
        ASSERT_TRUE(open("Menu"));
        menuReady();
        while (menu().currentKey() != c.entry) tap(part("mainRight"));
        EXPECT_EQ(clip("mainButton")->currentFrame(), c.frame);
        if (c.label2) {
            EXPECT_EQ(text("mainButton.label2"), c.label2);
        }
        EXPECT_EQ(part("leafCrown")->isVisible(), std::string(c.entry) == "TOURNAMENT");
        // A locked entry does nothing; an open one asks for its screen.
        tap(part("mainButton"));
        frames(2);
        // The only open row is PEN_CHALLENGE, which is why that screen's name is fixed here; a
        // transition is expected only if the screen is registered.
        EXPECT_EQ(game::Game::instance->transitionRunning(), c.frame == 1 && game::ScreenRegistry::has("PenChallenge"));
        // A change asked for while a transition runs is dropped: let the opened one end.
        for (int i = 0; i < 600 && game::Game::instance->transitionRunning(); ++i) frames(1);
    }
}

TEST_F(MenuTest, LogoTapsSetTheFirstOnlineFlagAndBothFlagsAddTheEntry) {
    boot();
    menuReady();
    // With the default of 7, six taps leave the flag unset and the seventh sets it.
    const int needed = eng::Settings::integer("logoTapCount", 7);
    for (int i = 0; i < needed - 1; ++i) tap(part("ThumbLogo"));
    EXPECT_FALSE(game::Multiplayer::cheat1);
    tap(part("ThumbLogo"));
    EXPECT_TRUE(game::Multiplayer::cheat1);
    game::Multiplayer::cheat2 = true;
    EXPECT_EQ(menu()._keys.size(), 9u) << "the list is built only with the menu";
    ASSERT_TRUE(open("Menu"));
    ASSERT_EQ(menu()._keys.size(), 10u);
    // Index 8 of ten is the last place but one. Keys and labels are parallel lists, so the new
    // entry must stand at the same index in both.
    EXPECT_EQ(menu()._keys[8], "MULTIPLAYER");
    EXPECT_EQ(menu()._opciones[8], "MULTIPLAYER");
}

TEST_F(MenuTest, TheLanguageChangeRebuildsTheEntries) {
    boot();
    menuReady();
    // Moves off the first entry, so the checks below show that the rebuild goes back to it. P1 VS
    // P2 reads the same before and after the change; the third entry is what proves the new
    // language.
    tap(part("mainRight"));
    game::StringManager::getInstance().changeLanguage("ES");
    menu().updateLanguague();
    EXPECT_EQ(menu()._opciones[2], "MÁS PULGARES");
    EXPECT_EQ(text("mainButton.label"), "P1 VS P2");
    EXPECT_EQ(menu().currentKey(), "P1_VS_P2") << "the button acts on what it shows";
}

TEST_F(MenuTest, TheLinkPaysOnlyAfterTheGameLeftAndCameBack) {
    boot();
    menuReady();
    game::Menu::AD_WATCHED = true;
    auto promo = clip("PromoButton");
    // Puts the button on the link under test, whichever promotion was drawn.
    promo->gotoAndStop("facebook");
    const int before = game::RingManager::getRings();
    tap(promo);
    EXPECT_EQ(eng::Device::openedURLs().size(), 1u);
    // The link is marked as opened at the tap, while the 50 rings wait for the return to the game.
    EXPECT_EQ(store().loadSO("facebookLink"), eng::Value(true));
    app_->activate();  // still active: nothing to come back from
    EXPECT_EQ(game::RingManager::getRings(), before);
    app_->deactivate();
    app_->activate();
    EXPECT_EQ(game::RingManager::getRings(), before + 50);
    EXPECT_NE(promo->currentLabel(), "facebook") << "an opened link is left out of the draws";
    app_->deactivate();
    app_->activate();
    EXPECT_EQ(game::RingManager::getRings(), before + 50) << "paid once";
}

TEST_F(MenuTest, ThePromotionsPickIsUnlockedAndStoredEvenOnTheSecondTap) {
    boot(true);
    auto* promo = dynamic_cast<game::PromoNewCharacters*>(menu().getDescendant("promoNewCharacters").get());
    ASSERT_TRUE(promo);
    // ids() counts from 0 and the thumbs' names from 1, so index 2 belongs to "thumb3". `promo` is
    // a bare pointer into the menu's tree, so the id and the thumb are taken from it before the
    // menu is left.
    const int id = promo->ids()[2];
    auto thumb = promo->asset()->getDescendant("thumb3");
    tap(thumb);
    frames(40);  // it has moved to the front
    tap(thumb);
    EXPECT_TRUE(game::Game::instance->transitionRunning()) << "the second tap leaves at once, before the 3 s";
    ASSERT_TRUE(untilScreen("Menu", 60));
    EXPECT_FALSE(menu().getDescendant("promoNewCharacters")) << "shown once per installation";
    // Drops the roster held in memory, so the unlocked state checked below has to come from the
    // store.
    game::SkinManager::resetForTests();
    auto skin = game::SkinManager::getInstance().getSkinById(id);
    ASSERT_TRUE(skin);
    EXPECT_FALSE(skin->locked);
    EXPECT_NE(eng::toText(store().loadSO("skins")).find(std::to_string(id)), std::string::npos);
}

}  // namespace
