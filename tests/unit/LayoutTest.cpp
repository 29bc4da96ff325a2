// Where things stand on screen: nothing a player needs is cut off, covered or crammed
// against its neighbour.
#include <gtest/gtest.h>

#include "engine/Raster.h"
#include "engine/TextField.h"
#include "game/levels/Level.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

// Device pixels per canvas unit, for a 1280 x 720 device.
constexpr double PX = 720.0 / 486.0;
// The least air between neighbours, in canvas units.
constexpr double AIR = 10;

class LayoutTest : public GameFixture {
protected:
    eng::DisplayObjectPtr part(const std::string& path) {
        return game::Game::instance->currentScreen()->getDescendant(path);
    }
};

TEST_F(LayoutTest, TheChampionsCrownStaysOnScreenThroughTheBracketsIntroAndBounce) {
    nlohmann::json players = nlohmann::json::array();
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 0, 2, 5, 7, 0, 5, 0}) players.push_back({{"skin", i}});
    boot();
    ASSERT_TRUE(open("TableTournament", {{"players", players}}));
    auto crowned = part("winnerThumb");
    ASSERT_TRUE(crowned);
    int seen = 0;
    for (int f = 0; f < 400; ++f) {
        frames(1);
        if (!crowned->isVisible() || crowned->getAlpha() < 0.5) continue;
        ++seen;
        ASSERT_GE(crowned->getBounds().y, 0) << "frame " << f;
    }
    EXPECT_GT(seen, 100);
}

TEST_F(LayoutTest, TheFightButtonStandsClearOfBothArms) {
    boot();
    ASSERT_TRUE(open("Versus", {{"pvscpu", true}}));
    frames(60);
    tap(part("toggleAILeft"));
    frames(30);
    auto fight = part("confirmDouble");
    ASSERT_TRUE(fight && fight->isVisible());
    for (const char* arm : {"manos.brazoIzq", "manos.brazoDer"}) {
        ASSERT_TRUE(part(arm));
        EXPECT_FALSE(eng::pixelOverlap(*fight, *part(arm))) << arm;
    }
}

TEST_F(LayoutTest, TheNewCharactersCardsRowsHaveAirBetweenThem) {
    auto set = eng::ArtLibrary::instance().createClip("PromoSkinSetMC");
    ASSERT_TRUE(set);
    for (int column = 1; column <= 4; ++column) {
        auto top = set->getDescendant("thumb" + std::to_string(column));
        auto bottom = set->getDescendant("thumb" + std::to_string(column + 4));
        ASSERT_TRUE(top && bottom);
        const eng::Rect a = top->getBounds(set.get()), b = bottom->getBounds(set.get());
        EXPECT_GE(b.y - (a.y + a.h), AIR) << "column " << column;
    }
}

TEST_F(LayoutTest, TheResultsPanelLeavesAirAboveRematchAndMenu) {
    boot();
    ASSERT_TRUE(open("Level", {{"p1", {{"skin", 0}}}, {"p2", {{"skin", 1}, {"ai", true}}}}));
    auto& level = dynamic_cast<game::Level&>(*game::Game::instance->currentScreen());
    level.showMenuButtons();
    level.showResults(true, 3, 1, 1);
    frames(300);
    ASSERT_TRUE(level.fightRes);
    const eng::Rect panel = level.fightRes->getBounds();
    for (const char* button : {"revenge", "menu"}) {
        ASSERT_TRUE(part(button));
        EXPECT_GE(part(button)->getBounds().y - (panel.y + panel.h), AIR * PX) << button;
    }
}

// A long label is drawn smaller inside its field's box; the boxes themselves keep
// clear of their button's rounded ends and of the next slot's name.
TEST_F(LayoutTest, LabelBoxesKeepClearOfTheirButtonsEdgesAndOfTheirNeighbours) {
    auto button = eng::ArtLibrary::instance().createClip("BotonMC");
    ASSERT_TRUE(button);
    for (int frame : {1, 2}) {
        button->gotoAndStop(frame);
        auto body = button->getChildAt(0);  // the button's shape, under its labels
        ASSERT_TRUE(body);
        for (const char* name : {"label", "label2"}) {
            auto field = button->get<eng::TextField>(name);
            if (!field) continue;
            SCOPED_TRACE(std::string(name) + " on frame " + std::to_string(frame));
            const eng::Rect box = field->getBounds(button.get());
            // Wide text reaches the box's sides at its middle height.
            for (double x : {box.x - AIR, box.x + box.w + AIR})
                EXPECT_TRUE(body->hitTestLocal({x, box.cy()})) << "at " << x;
        }
    }

    auto setUp = eng::ArtLibrary::instance().createClip("CreateTournamentMC");
    ASSERT_TRUE(setUp);
    for (int slot = 1; slot < 8; ++slot) {
        if (slot == 4) continue;  // the end of the first row
        auto a = setUp->getDescendant("p" + std::to_string(slot) + ".playerName");
        auto b = setUp->getDescendant("p" + std::to_string(slot + 1) + ".playerName");
        ASSERT_TRUE(a && b) << slot;
        const eng::Rect ra = a->getBounds(setUp.get()), rb = b->getBounds(setUp.get());
        EXPECT_GE(rb.x - (ra.x + ra.w), AIR) << "slots " << slot << " and " << slot + 1;
    }
}

}  // namespace
