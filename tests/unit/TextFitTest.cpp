// Texts stay inside their fields' boxes, whatever the language and however long a
// name.
#include <gtest/gtest.h>

#include "engine/Raster.h"
#include "game/shell/StringManager.h"

#include "engine/TextField.h"
#include "game/levels/Level.h"
#include "game/popups/PauseManager.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAd.h"
#include "game/services/ServiceOverlay.h"

#include "GameFixture.h"

namespace {

// As long as the tournament's name field allows, in the widest capitals.
const std::string WIDE_NAME = "WMWMWMWMWMWM";

// A text field's ink, outline included, lies inside its box (half a raster pixel of
// slack at that scale).
::testing::AssertionResult inkInside(const eng::TextField& f, double scale) {
    const eng::TextStyle& s = f.style();
    eng::Rect ink = eng::textInk(s, f.getText(), scale);
    const double slack = 0.5 / scale;
    if (ink.x >= -slack && ink.y >= -slack && ink.x + ink.w <= s.width + slack && ink.y + ink.h <= s.height + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << f.getName() << " at " << scale << ": \"" << f.getText() << "\" inks "
                                         << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h << " in a box of "
                                         << s.width << "x" << s.height;
}

class TextFitTest : public gamefixture::GameFixture {
protected:
    // Every text field showing a text on the stage now.
    void checkFields(const std::string& where) {
        SCOPED_TRACE(where);
        app_->stage().forEachDescendant([&](eng::DisplayObject& o) {
            auto* f = dynamic_cast<eng::TextField*>(&o);
            if (!f || f->getText().empty()) return;
            ++checked;
            for (double scale : {1.0, 2.5}) EXPECT_TRUE(inkInside(*f, scale));
        });
    }
    int checked = 0;
};

// Every screen in each language, with names as long as the name fields take, in the
// widest capitals; the menu through all of its entries, locked and open.
TEST_F(TextFitTest, EveryShownTextStaysInItsFieldsBoxInEveryLanguage) {
    nlohmann::json players = nlohmann::json::array();
    for (int i = 0; i < 8; ++i) players.push_back({{"skin", i}, {"name", WIDE_NAME}});
    const nlohmann::json bracket = {{"players", players}};
    const nlohmann::json match = {{"p1", {{"skin", 0}, {"name", WIDE_NAME}}},
                                  {"p2", {{"skin", 1}, {"name", WIDE_NAME}, {"ai", true}}}};
    const std::pair<const char*, nlohmann::json> screens[] = {
        {"Versus", {{"pvscpu", true}}}, {"Level", match}, {"StatsScreen", nullptr}, {"Gallery", nullptr},
        {"Credits", nullptr}, {"Flappy", nullptr}, {"PenChallenge", nullptr}, {"CreateTournament", nullptr},
        {"TableTournament", bracket}, {"NextMatch", bracket}, {"LevelTournament", bracket},
        {"OnlineSelectCharacter", nullptr}, {"OnlineLooking", {{"player", match["p1"]}}}, {"OnlineLevel", match},
    };
    boot(true);
    for (const std::string lang : {"EN", "ES", "PT"}) {
        game::StringManager::getInstance().changeLanguage(lang);
        ASSERT_TRUE(open("Menu"));
        menuReady();
        for (size_t i = 0; i < menu()._keys.size(); ++i) {
            checkFields(lang + " Menu " + menu().currentKey());
            tap(menu()._asset->getDescendant("mainRight"));
            frames(30);
        }
        // The popups over the menu: options, quit, and a question.
        auto& popups = game::PauseManager::getInstance();
        auto screen = std::static_pointer_cast<eng::Container>(menu().shared_from_this());
        for (const char* frame : {"options", "quit"}) {
            popups.togglePause(screen, frame);
            frames(60);
            checkFields(lang + " popup " + frame);
            popups.togglePause(screen);
            frames(60);
        }
        popups.showQuestionPopUp(screen, game::StringManager::getInstance().getString("TOURNAMENT_QUESTION"));
        frames(60);
        checkFields(lang + " question");
        popups.togglePause(screen);
        frames(90);
        // The house ad and the games service's views over it.
        game::AdManager::getInstance().showFullScreenAd();
        frames(30);
        checkFields(lang + " ad");
        ASSERT_TRUE(game::HouseAd::showing());
        game::HouseAd::showing()->finish(false);
        game::Tessal::getInstance().showAchievements();
        frames(120);
        checkFields(lang + " achievements");
        game::ServiceOverlay::backKey();
        frames(10);
        for (const auto& [cls, params] : screens) {
            ASSERT_TRUE(open(cls, params));
            frames(150);
            if (std::string(cls) == "Level") {
                // The end of a won match: the results panel and the end buttons.
                auto& level = dynamic_cast<game::Level&>(*game::Game::instance->currentScreen());
                level.showMenuButtons();
                level.showResults(true, 12, 3, 2);
                frames(120);
            }
            if (std::string(cls) == "CreateTournament") {
                auto field = game::Game::instance->currentScreen()->get<eng::TextField>("preview.playerName");
                ASSERT_TRUE(field);
                field->insertText(WIDE_NAME);  // the slot's name plate follows the editor
                frames(2);
            }
            checkFields(lang + " " + cls);
        }
    }
    EXPECT_GT(checked, 300);
}

TEST_F(TextFitTest, ATextThatFitsKeepsItsSizeAndATooWideOneShrinksToTheBox) {
    eng::TextStyle s;
    s.size = 30;
    s.outline = eng::RGBA{0, 0, 0, 1};
    s.outlineWidth = 4;
    s.width = 400;
    s.height = 40;
    const eng::Rect word = eng::textInk(s, "MENU", 1);
    s.width = 4000;
    const eng::Rect roomy = eng::textInk(s, "MENU", 1);
    EXPECT_NEAR(word.w, roomy.w, 0.01);
    EXPECT_NEAR(word.h, roomy.h, 0.01);

    s.width = 120;
    const eng::Rect squeezed = eng::textInk(s, "SALIR DEL JUEGO", 1);
    EXPECT_LE(squeezed.w, 120.01);
    EXPECT_GT(squeezed.w, 110) << "drawn smaller than it needs";

    // An input box keeps some air between its border and the text.
    eng::TextStyle box;
    box.size = 18;
    box.align = "left";
    box.width = 200;
    box.height = 30;
    box.border = eng::RGBA{0, 0, 0, 1};
    for (const char* typed : {"GAUGE", "PURGEX", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"}) {
        const eng::Rect ink = eng::textInk(box, typed, 1);
        EXPECT_GE(ink.x, 5) << typed;
        EXPECT_LE(ink.x + ink.w, box.width - 5) << typed;
    }

    // A multi-line field wraps first, and shrinks only what wrapping cannot hold.
    s.multiline = true;
    s.height = 80;
    const eng::Rect wrapped = eng::textInk(s, "ONE TWO", 1);
    EXPECT_GT(wrapped.h, roomy.h * 1.5) << "two lines";
    EXPECT_NEAR(wrapped.h / 2, roomy.h, roomy.h * 0.5) << "at about its own size";
}

}  // namespace
