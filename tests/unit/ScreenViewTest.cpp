// The screen-view name each screen sends when the screen manager puts it up.
#include <gtest/gtest.h>

#include <map>

#include "game/shell/ScreenRegistry.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

class ScreenViewTest : public GameFixture {};

// Opens the screens one after another in a single run. The names pile up in the analytics list, so
// after each opening the last entry is compared.
TEST_F(ScreenViewTest, EveryScreenSendsItsFolderQualifiedName) {
    // "Level" is the one name without a folder. The map is sorted by key, so the screens open in
    // alphabetical order and not in the order written here.
    const std::map<std::string, std::string> expected = {
        {"PreLoader", "screens::PreLoader"},
        {"Menu", "screens::Menu"},
        {"Versus", "screens::Versus"},
        {"CreateTournament", "screens::CreateTournament"},
        {"TableTournament", "screens::TableTournament"},
        {"NextMatch", "screens::NextMatch"},
        {"OnlineSelectCharacter", "screens::OnlineSelectCharacter"},
        {"OnlineLooking", "screens::OnlineLooking"},
        {"Flappy", "screens::Flappy"},
        {"PenChallenge", "screens::PenChallenge"},
        {"Gallery", "screens::Gallery"},
        {"StatsScreen", "screens::StatsScreen"},
        {"Credits", "screens::Credits"},
        {"LevelTournament", "tournament::LevelTournament"},
        {"OnlineLevel", "levels::OnlineLevel"},
        {"Level", "Level"},
        // Not one of the original screens: named after its folder as the others are.
        {"Replay", "replays::Replay"},
    };
    boot();
    // Eight players, with skins 0 to 7 and names P0 to P7, make the bracket.
    nlohmann::json bracket = {{"players", nlohmann::json::array()}};
    for (int i = 0; i < 8; ++i) bracket["players"].push_back({{"skin", i}, {"name", "P" + std::to_string(i)}});

    for (const auto& [cls, name] : expected) {
        SCOPED_TRACE(cls);
        ASSERT_TRUE(game::ScreenRegistry::has(cls));
        // These three screens are opened with the bracket as their data; the others get null.
        const bool tournament = cls == "TableTournament" || cls == "NextMatch" || cls == "LevelTournament";
        ASSERT_TRUE(open(cls, tournament ? bracket : nlohmann::json(nullptr)));
        // Checked with an assertion that ends the test, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(game::Analytics::getInstance().screens().empty());
        EXPECT_EQ(game::Analytics::getInstance().screens().back(), name);
    }
}

}  // namespace
