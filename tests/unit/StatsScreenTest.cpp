// The statistics screen's eight fields, read from the counters, the roster and the store.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ArtLibrary.h"
#include "engine/FilePicker.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/screens/StatsScreen.h"
#include "game/services/ShareNotice.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

#include "TestSupport.h"

namespace {

using game::StatsScreen;

// Indexes the fields by name. Every call asks StatsScreen::fields() again, so a value saved
// between two calls shows up in the second.
std::map<std::string, std::string> shown() {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : StatsScreen::fields()) out[name] = value;
    return out;
}

class StatsScreenTest : public ::testing::Test {
protected:
    // store_ is a member and so is built before SetUp() runs, which means the counters are
    // initialised against the fresh store and not against what another test left.
    void SetUp() override { game::Estadisticas::init(); }
    testsupport::FreshStore store_{"stats"};
};

TEST_F(StatsScreenTest, FieldsShowTheCountersAndRingsEarned) {
    // Five characters unlocked (the two defaults and three more) and 700 rings.
    auto& roster = game::SkinManager::getInstance();
    for (int id : {2, 6, 7}) roster.forceUnlock(id);
    // The main menu, the way to this screen, puts every price at the flat 1000.
    roster.updateCost();
    game::Tessal::getInstance().saveSO("rings", std::int64_t{700});
    // The first entry names std::pair and so fixes the element type for the braced entries after
    // it. The counts all differ, so a field wired to the wrong counter shows a wrong number.
    for (const auto& [name, times] : {std::pair{"days", 3}, {"useless", 2}, {"wins", 4}, {"losses", 5}, {"perfects", 6}})
        for (int i = 0; i < times; ++i) game::Estadisticas::addTo(name, 1);

    auto f = shown();
    // Checked before the lookups below, because operator[] on the map would add an empty entry for
    // a missing name and change the size.
    EXPECT_EQ(f.size(), 8u);
    EXPECT_EQ(f["txt_days"], "3");
    EXPECT_EQ(f["txt_useless"], "2");
    EXPECT_EQ(f["txt_vswon"], "4");
    // Matches played are not a counter set here: 4 wins + 5 losses = 9.
    EXPECT_EQ(f["txt_vs"], "9");
    EXPECT_EQ(f["txt_vsperfect"], "6");
    EXPECT_EQ(f["txt_characters"], "5");
    // Rings earned are worked out from what is held and what was spent: 700 + 5 characters x 1000
    // = 5700. The two default characters count at the same price as the others.
    EXPECT_EQ(f["txt_ringsearned"], "5700");
}

TEST_F(StatsScreenTest, FlapsShowTheStoredBestOrNothing) {
    // With no best stored the field is empty, not "0".
    EXPECT_EQ(shown()["txt_flaps"], "");
    game::Tessal::getInstance().saveSO("flappy", std::int64_t{12});
    EXPECT_EQ(shown()["txt_flaps"], "12");
}

TEST_F(StatsScreenTest, TheThumbHoldsThePhoneOpenOnTheStatsPage) {
    auto& lib = eng::ArtLibrary::instance();
    lib.clear();
    std::string err;
    ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
    game::Tessal::getInstance().saveSO("flappy", std::int64_t{7});
    auto stage = std::make_shared<eng::Stage>();
    auto screen = std::make_shared<StatsScreen>();
    stage->addChild(screen);
    screen->init();

    auto page = screen->_asset->get<eng::MovieClip>("phone.game");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentFrame(), 2);
    for (const auto& [name, value] : StatsScreen::fields()) {
        auto field = page->get<eng::TextField>(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->getText(), value) << name;
    }
    // Dressed as the drawn character, unlocked, grinning in its winning loop.
    ASSERT_TRUE(screen->skin);
    EXPECT_FALSE(screen->skin->locked);
    auto thumb = screen->_asset->get<eng::MovieClip>("dedoIzq");
    EXPECT_EQ(thumb->currentLabel(), "LoopGana");
    EXPECT_EQ(thumb->get<eng::MovieClip>("caras")->currentLabel(), "Canchero");
    EXPECT_EQ(thumb->get<eng::MovieClip>("dedo")->currentFrame(), screen->skin->handFrame);
    EXPECT_EQ(screen->_asset->get<eng::MovieClip>("brazoIzq")->currentFrame(), screen->skin->handFrame);
    EXPECT_EQ(thumb->get<eng::MovieClip>("sombrero")->currentLabel(), screen->skin->frame);
    EXPECT_FALSE(thumb->getDescendant("cable")->isVisible());

    // The button stays out of the picture while the share's notice shows, and comes
    // back when it closes, whatever the outcome.
    screen->onShare();
    EXPECT_FALSE(screen->_asset->getDescendant("bt_share")->isVisible());
    ASSERT_TRUE(game::ShareNotice::showing());
    game::ShareNotice::showing()->close();
    EXPECT_TRUE(screen->_asset->getDescendant("bt_share")->isVisible());
    // The open button takes the share button's place on the list, where the platform
    // can pick a file (a desktop takes dropped files instead): never both at once.
    auto share = screen->_asset->getDescendant("bt_share"), open = screen->_asset->getDescendant("bt_open");
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->isVisible());
    screen->showReplays();
    EXPECT_FALSE(share->isVisible());
    EXPECT_EQ(open->isVisible(), eng::FilePicker::available());
    screen->showStats();
    EXPECT_TRUE(share->isVisible());
    EXPECT_FALSE(open->isVisible());
    screen->destroy();

    // The page's title and captions follow the language.
    game::StringManager::getInstance().changeLanguage("ES");
    auto spanish = std::make_shared<StatsScreen>();
    stage->addChild(spanish);
    spanish->init();
    auto esPage = spanish->_asset->get<eng::MovieClip>("phone.game");
    for (auto [part, text] : {std::pair{"pageTitle", "MI RÉCORD"}, {"caption_days", "Días jugados"},
                              {"caption_flaps", "Mejor vuelo"}}) {
        auto field = esPage->get<eng::TextField>(part);
        ASSERT_TRUE(field) << part;
        EXPECT_EQ(field->getText(), text) << part;
    }
    spanish->destroy();
    game::StringManager::getInstance().changeLanguage("EN");
    lib.clear();
}

}  // namespace

namespace {

// A row of the replays list: the date in local time to the minute, each participant
// by name with the character when it differs, and who won by how much, or where it
// was left.
TEST_F(StatsScreenTest, AReplayRowSaysWhenWhoAndHowItEnded) {
    setenv("TZ", "UTC", 1);
    tzset();
    auto replay = [](const char* name1, const char* name2, bool finished, int left, int right) {
        game::ReplayFile r;
        r.date = "2027-01-02T15:04:59Z";
        r.p1 = {0, name1, false};
        r.p2 = {1, name2, true};
        r.result = {finished, left, right, 0, 0};
        return r;
    };
    const std::string thumbo = game::SkinManager::getInstance().getSkinById(0)->name;
    const std::string pollex = game::SkinManager::getInstance().getSkinById(1)->name;
    struct Case {
        game::ReplayFile replay;
        std::string players, result;
    };
    const Case cases[] = {
        {replay("ANNA", pollex.c_str(), true, 2, 1), "ANNA (" + thumbo + ") vs " + pollex, "ANNA won 2-1"},
        {replay("ANNA", "BOB", true, 0, 2), "ANNA (" + thumbo + ") vs BOB (" + pollex + ")", "BOB won 0-2"},
        {replay(thumbo.c_str(), pollex.c_str(), false, 1, 0), thumbo + " vs " + pollex, "Left at 1-0"},
    };
    game::StringManager::getInstance().changeLanguage("EN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        const auto row = StatsScreen::rowText(c.replay);
        EXPECT_EQ(row.date, "2027-01-02 15:04");
        EXPECT_EQ(row.players, c.players);
        EXPECT_EQ(row.result, c.result);
    }
}

}  // namespace
