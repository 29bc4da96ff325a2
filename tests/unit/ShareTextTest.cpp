// Every share the game makes, in every language, goes out with its placeholders
// filled in.
#include <gtest/gtest.h>

#include <regex>

#include "game/screens/NextMatch.h"
#include "game/screens/StatsScreen.h"
#include "game/screens/TableTournament.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

class ShareTextTest : public GameFixture {};

TEST_F(ShareTextTest, NoShareKeepsABracketedPlaceholder) {
    // The finished bracket: 8 entrants and the 7 winners, champion last.
    nlohmann::json bracket = {{"players", nlohmann::json::array()}};
    for (int i = 0; i < 8; ++i) bracket["players"].push_back({{"skin", i}, {"name", "P" + std::to_string(i)}});
    nlohmann::json champion = bracket;
    // The copy gets seven winners after the eight entrants: 0, 2, 4 and 6 from the first round, 0
    // and 4 from the semifinals, then 0 from the final. That makes 15 entries with P0 last.
    for (int i : {0, 2, 4, 6, 0, 4, 0}) champion["players"].push_back({{"skin", i}, {"name", "P" + std::to_string(i)}});

    struct Case {
        const char* screen;
        bool carriesLink;
    };
    const Case cases[] = {{"StatsScreen", true}, {"NextMatch", false}, {"TableTournament", true}};
    const std::string link = eng::Settings::text("storeLink");
    // One or more capitals, digits or underscores between square brackets, so [NAME01] matches and
    // a lower-case word in brackets does not.
    const std::regex placeholder(R"(\[[A-Z0-9_]+\])");
    boot();
    for (const std::string lang : {"EN", "ES", "PT"}) {
        game::StringManager::getInstance().changeLanguage(lang);
        for (const Case& c : cases) {
            SCOPED_TRACE(lang + " " + c.screen);
            const std::string cls = c.screen;
            ASSERT_TRUE(open(cls, cls == "StatsScreen" ? nlohmann::json(nullptr) : cls == "NextMatch" ? bracket : champion));
            // Empties the record of shares, so the single one counted below can only come from
            // this screen.
            game::Social::getInstance().takeShares();
            auto* screen = game::Game::instance->currentScreen();
            // A cast to a reference throws when the open screen is of another class, so a wrong
            // screen stops the test instead of being used.
            if (cls == "StatsScreen") dynamic_cast<game::StatsScreen&>(*screen).onShare();
            if (cls == "NextMatch") dynamic_cast<game::NextMatch&>(*screen).share();
            if (cls == "TableTournament") dynamic_cast<game::TableTournament&>(*screen).share();
            auto shares = game::Social::getInstance().takeShares();
            ASSERT_EQ(shares.size(), 1u);
            // An empty text would pass the placeholder searches, so it is ruled out separately.
            EXPECT_FALSE(shares[0].message.empty());
            EXPECT_FALSE(std::regex_search(shares[0].message, placeholder)) << shares[0].message;
            EXPECT_FALSE(std::regex_search(shares[0].subject, placeholder)) << shares[0].subject;
            // Checked both ways: StatsScreen and TableTournament must carry the link, and
            // NextMatch must not.
            EXPECT_EQ(shares[0].message.find(link) != std::string::npos, c.carriesLink) << shares[0].message;
            frames(400);  // the share's notice closes
        }
    }
}

}  // namespace
