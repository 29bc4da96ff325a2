/*
 * Checks the language tables built into StringManager and the lookups made over them. Tests on the
 * tables as a whole parse tableSource here with pugixml; the others go through the singleton with
 * changeLanguage and getString. Choosing a language changes shared state: the selected table,
 * Game::LANGUAGE and the stored "language" value. The fixture puts back Game::LANGUAGE and resets
 * the settings after each test. Two tests also need to begin with no table selected, since they
 * check what happens before the first choice.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/TextField.h"
#include "engine/Value.h"
#include "game/shell/Game.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using game::Game;
using game::StringManager;
using game::Tessal;

// Every id the screens ask for.
const std::vector<std::string> kIds = {
    "P1_VS_P2", "P1_VS_CPU", "MORE_THUMBS", "TOURNAMENT", "PEN_CHALLENGE", "MINI_GAME_1", "USELESS_BUTTON",
    "CREDITS", "QUIT_GAME", "UNLOCK_MORE", "UNLOCK_ONE_MORE", "QUIT_QUESTION", "LANGUAGE", "PAUSE", "OPTIONS",
    "START_TOURNAMENT", "ADD_OTHER",
    "RANDOM_AI", "NEXT", "YES", "NO", "TOURNAMENT_QUESTION", "SHARE_TOURNAMENT_SUBJECT",
    "SHARE_TOURNAMENT_MESSAGE", "SHARE_NEXT_FIGHT", "ROUND_1", "ROUND_2", "ROUND_3", "YOU_WON", "MAX_COMBO",
    "FIRST_HIT", "FINAL_SCORE", "PERFECT", "BEST_TIME", "YOUR_TIME", "NEW_RECORD", "HALL_OF_THUMBS", "UNLOCK",
    "COMING_SOON", "DAILY_REWARD", "TAP_PRIZE", "FLOAT_TEXT", "NOT_TITLE_01", "NOT_MESSAGE_01",
    "PROMO_NC_TITLE", "PROMO_NC_SUBTITLE", "SHARE_STATS", "STATS_TITLE", "STAT_DAYS", "STAT_USELESS",
    "STAT_VSWON", "STAT_VS", "STAT_VSPERFECT", "STAT_RINGSEARNED", "STAT_CHARACTERS", "STAT_FLAPS", "G_0", "G_1", "G_2", "G_3", "G_4", "G_5", "G_6",
    "G_7", "G_8", "G_9", "ALL", "ART", "CODE", "VOICE_ACTING", "DESIGN",
    "AD_TAG", "AD_HINT", "AD_HINT_INTERSTITIAL", "AD_PROMO_TOURNAMENT", "AD_PROMO_FLAPPY", "AD_PROMO_PEN", "AD_PROMO_VERSUS", "SHARE_SAVED",
    "SHARE_FAILED", "GS_ACHIEVEMENTS", "GS_EMPTY", "GS_CLOSE_HINT", "GS_YOU", "LB_PEN", "ACH_FIRST_SIGN_IN",
    "ACH_MATCH_WON", "ACH_TOURNAMENT_FINISHED", "ACH_FLAPPY_10", "FIGHT", "FINAL_ROUND_1", "FINAL_ROUND_2",
    "READY", "REMATCH", "MENU", "HITS", "HIT_FIRST", "HIT_HIT", "STORE_BADGE", "GAME_OVER", "NEW_BEST",
    "PROMO_MORE", "PROMO_RATE", "ONLINE", "LOOKING_OPPONENT",
    // The online client's failures.
    "ONLINE_UNREACHABLE", "ONLINE_REFUSED", "ONLINE_FULL", "ONLINE_LOST", "ONLINE_OPPONENT_LEFT",
    "ONLINE_IDLE_MATCH", "ONLINE_MAX_MATCH", "ONLINE_REQUEUED", "RETRY", "BACK",
    "REPLAY", "REPLAY_END", "REPLAY_REFUSED", "REPLAY_MISMATCH", "REPLAY_SHARED",
    "REPLAYS_TITLE", "REPLAYS_EMPTY", "REPLAY_VS", "REPLAY_WON", "REPLAY_LEFT",
};

// The compiled-in table as the tests read it, independently of StringManager.
std::map<std::string, std::string> parseTable(const std::string& code, std::vector<std::string>& problems) {
    // Faults go into problems and the reading continues, so one run reports them all. Only XML
    // that does not parse ends it early, with an empty map. The caller has to check problems, as
    // nothing is asserted here.
    std::map<std::string, std::string> out;
    const std::string src = StringManager::tableSource(code);
    pugi::xml_document doc;
    auto result = doc.load_buffer(src.data(), src.size());
    if (!result) {
        problems.push_back(code + ": " + result.description());
        return out;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "data") problems.push_back(code + ": root is " + root.name());
    // The test for an empty id is needed because all_of is true for an empty range.
    auto idForm = [](const std::string& id) {
        return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    };
    for (pugi::xml_node n : root.children()) {
        // Nodes that are not elements carry no entry and are skipped.
        if (n.type() != pugi::node_element) continue;
        std::string id = n.attribute("id").value();
        if (std::string(n.name()) != "STR") problems.push_back(code + ": element " + n.name());
        if (!idForm(id)) problems.push_back(code + ": id '" + id + "'");
        // emplace does not overwrite, so a repeated id keeps its first text, and the check for an
        // empty text below looks at that first one. An element with a wrong name or id is reported
        // but still recorded.
        if (!out.emplace(id, n.text().get()).second) problems.push_back(code + ": duplicate " + id);
        if (out[id].empty()) problems.push_back(code + ": empty " + id);
    }
    return out;
}

class StringManagerTest : public ::testing::Test {
protected:
    // Game::LANGUAGE is a static that changeLanguage overwrites, so its value is kept here and put
    // back afterwards.
    void SetUp() override { savedLanguage_ = Game::LANGUAGE; }
    void TearDown() override {
        Game::LANGUAGE = savedLanguage_;
        // One test loads its own settings file, whose link and hashtags must not reach later
        // tests.
        eng::Settings::resetForTests();
    }
    static StringManager& sm() { return StringManager::getInstance(); }
    // Leaves the language selected and stored after the lookup, so a following sm().getString
    // reads the same table.
    static std::string in(const std::string& lang, const std::string& id) {
        sm().changeLanguage(lang);
        return sm().getString(id);
    }

    testsupport::FreshStore store_{"strings"};
    // Refers into store_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::string& dir_ = store_.path();
    std::string savedLanguage_;
};

TEST_F(StringManagerTest, AllThreeTablesHoldExactlyTheSameIds) {
    std::vector<std::string> problems;
    // The three tables share one list of problems, and each entry starts with its language code to
    // tell them apart.
    auto en = parseTable("EN", problems), es = parseTable("ES", problems), pt = parseTable("PT", problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    std::set<std::string> expected(kIds.begin(), kIds.end());
    for (auto* table : {&en, &es, &pt}) {
        std::set<std::string> ids;
        for (auto& [id, text] : *table) ids.insert(id);
        // Comparing whole sets catches an id missing from a table as well as one that kIds does
        // not name. A new text therefore needs an entry in kIds and in each of the three tables.
        EXPECT_EQ(ids, expected);
    }
    EXPECT_EQ(StringManager::languagues, (std::vector<std::string>{"EN", "ES", "PT"}));
    // An unknown code gives an empty source, and so does a known one in lower case. The match here
    // is exact, unlike in changeLanguage, which accepts "pt" and "En".
    EXPECT_EQ(StringManager::tableSource("FR"), "");
    EXPECT_EQ(StringManager::tableSource("es"), "");
}

TEST_F(StringManagerTest, PortugueseKeepsTheEnglishOfItsUntranslatedEntries) {
    std::vector<std::string> problems;
    auto en = parseTable("EN", problems), es = parseTable("ES", problems), pt = parseTable("PT", problems);
    // Indexing a map gives an empty text for an absent id, so an entry missing from both tables
    // would pass here. The comparison of ids in the test above is what catches that.
    for (const char* id : {"COMING_SOON", "HALL_OF_THUMBS", "YOU_WON", "MAX_COMBO", "FIRST_HIT", "FINAL_SCORE",
                           "PERFECT", "DAILY_REWARD", "TAP_PRIZE", "BEST_TIME", "YOUR_TIME", "NEW_RECORD",
                           "SHARE_TOURNAMENT_SUBJECT", "SHARE_TOURNAMENT_MESSAGE", "SHARE_NEXT_FIGHT"})
        EXPECT_EQ(pt[id], en[id]) << id;
    // This sentence is the same in Spanish too, which is why it is left out of the list of
    // translated texts below.
    EXPECT_EQ(es["SHARE_NEXT_FIGHT"], en["SHARE_NEXT_FIGHT"]);
    // The Spanish table is a translation, not a copy.
    for (const char* id : {"YOU_WON", "DAILY_REWARD", "HALL_OF_THUMBS", "SHARE_TOURNAMENT_MESSAGE"})
        EXPECT_NE(es[id], en[id]) << id;
}

TEST_F(StringManagerTest, PlaceholdersStandWhereTheCallersReplaceThem) {
    std::vector<std::string> problems;
    for (const char* code : {"EN", "ES", "PT"}) {
        SCOPED_TRACE(code);
        auto t = parseTable(code, problems);
        // Only the presence of a token is checked here, not its place, since a translation may
        // move it within the sentence.
        EXPECT_NE(t["UNLOCK_MORE"].find("[VALUE]"), std::string::npos);
        EXPECT_NE(t["FLOAT_TEXT"].find("[VALUE]"), std::string::npos);
        EXPECT_NE(t["SHARE_NEXT_FIGHT"].find("[NAME01]"), std::string::npos);
        EXPECT_NE(t["SHARE_NEXT_FIGHT"].find("[NAME02]"), std::string::npos);
        // The leading space is part of the check: the link must come last and stand apart from the
        // word before it, or the shared address would run into the text.
        EXPECT_TRUE(t["SHARE_TOURNAMENT_MESSAGE"].ends_with(" [STORE_LINK]"));
        EXPECT_TRUE(t["SHARE_STATS"].ends_with("[HASHTAGS] [STORE_LINK]"));
    }
}

TEST_F(StringManagerTest, QuotedTextsAreExactInEachLanguage) {
    struct Row {
        const char* lang;
        const char* id;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"EN", "P1_VS_P2", "P1 VS P2"},       {"ES", "P1_VS_P2", "P1 VS P2"},
        {"PT", "P1_VS_P2", "P1 VS P2"},       {"EN", "P1_VS_CPU", "P1 VS CPU"},
        {"ES", "P1_VS_CPU", "P1 VS CPU"},     {"PT", "P1_VS_CPU", "P1 VS CPU"},
        {"EN", "MINI_GAME_1", "FLAPPY THUMB"}, {"ES", "MINI_GAME_1", "FLAPPY THUMB"},
        {"PT", "MINI_GAME_1", "FLAPPY THUMB"}, {"EN", "MORE_THUMBS", "MORE THUMBS"},
        {"EN", "TOURNAMENT", "TOURNAMENT"},   {"EN", "PEN_CHALLENGE", "PEN CHALLENGE"},
        {"ES", "PEN_CHALLENGE", "DESAFIO DEL LAPIZ"},
        {"EN", "USELESS_BUTTON", "USELESS BUTTON"}, {"EN", "CREDITS", "CREDITS"},
        {"EN", "QUIT_GAME", "QUIT GAME"},     {"EN", "UNLOCK_MORE", "Unlock [VALUE] more thumbs"},
        {"EN", "FLOAT_TEXT", "Yey! You received [VALUE] rings for free!"},
        {"EN", "SHARE_NEXT_FIGHT",
         "On an hypothetical fight between [NAME01] and [NAME02], who would be the winner?"},
        {"EN", "NOT_TITLE_01", "Today is your lucky day!"},
        {"EN", "NOT_MESSAGE_01", "Someone offered you 1000 rings! :)"},
        {"EN", "QUIT_QUESTION", "Exit to DOS?"}, {"ES", "QUIT_QUESTION", "¿Salir del juego?"},
        {"PT", "QUIT_QUESTION", "SAIR?"},     {"EN", "TOURNAMENT_QUESTION", "Exit tournament?"},
        {"EN", "LANGUAGE", "ENGLISH"},        {"ES", "LANGUAGE", "ESPAÑOL"},
        {"PT", "LANGUAGE", "PORTUGUÊS"},      {"EN", "ROUND_1", "1st round"},
        {"ES", "ROUND_1", "1er round"},       {"PT", "ROUND_1", "1° round"},
        {"EN", "ROUND_2", "2nd round"},       {"EN", "ROUND_3", "final round"},
        {"EN", "G_0", "CLASSIC"},             {"EN", "G_1", "COMICS"},
        {"EN", "G_2", "GAMES"},               {"EN", "G_3", "ANIME"},
        {"EN", "G_4", "WORLD"},               {"ES", "G_4", "MUNDO"},
        {"EN", "G_5", "WEB"},                 {"EN", "G_6", "MOVIES"},
        {"EN", "G_7", "CARTOON"},             {"EN", "G_8", "SPECIAL"},
        {"EN", "G_9", "CHRISTMAS"},           {"EN", "ALL", "ALL"},
        {"EN", "SHARE_TOURNAMENT_SUBJECT", "I've won a tournament!"},
        {"EN", "SHARE_TOURNAMENT_MESSAGE", "I've just won a Wrendle tournament! [STORE_LINK]"},
    };
    // Selects the language anew for each row, so rows of different languages can stand in any
    // order. These lookups go through StringManager, so they cover its own reading of the tables,
    // accented letters included.
    for (auto& r : rows) EXPECT_EQ(in(r.lang, r.id), r.text) << r.lang << " " << r.id;
}

TEST_F(StringManagerTest, UnknownIdShowsTheIdInEveryLanguage) {
    // Before any selection, and then in each table.
    EXPECT_EQ(sm().getString("MULTIPLAYER"), "MULTIPLAYER");
    for (const char* lang : {"EN", "ES", "PT"}) {
        EXPECT_EQ(in(lang, "MULTIPLAYER"), "MULTIPLAYER") << lang;
        // The real id G_4 exists in each table, so getting "g_4" back shows that case is not
        // folded in the search.
        EXPECT_EQ(sm().getString("g_4"), "g_4") << lang;  // ids are case-sensitive
        // An empty id follows the same rule and comes back as itself.
        EXPECT_EQ(sm().getString(""), "") << lang;
    }
}

TEST_F(StringManagerTest, SpanishIsUsedUntilATableIsChosen) {
    // Needs a StringManager on which no table has been selected yet.
    EXPECT_EQ(sm().selectedTable(), "");
    EXPECT_EQ(sm().getString("G_4"), "MUNDO");
    // The lookup itself made the choice: the first getString with nothing selected picks ES and
    // keeps it.
    EXPECT_EQ(sm().selectedTable(), "ES");
}

TEST_F(StringManagerTest, ChangeLanguageKeepsTheCodeAsPassedAndStoresIt) {
    // The steps run in order on one StringManager, and each starts from the table the step before
    // it left selected.
    struct Step {
        const char* code;
        const char* table;  // selected afterwards
        const char* g4;
    };
    // A code of no table, first with nothing selected, then after English.
    const std::vector<Step> steps = {
        {"fr", "", "MUNDO"}, {"pt", "PT", "MUNDO"}, {"En", "EN", "WORLD"}, {"fr", "EN", "WORLD"}, {"ES", "ES", "MUNDO"},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.code);
        sm().changeLanguage(s.code);
        // The code is kept as typed even when the table is found by ignoring case: "pt" selects
        // PT, yet LANGUAGE and the store hold "pt".
        EXPECT_EQ(Game::LANGUAGE, s.code);
        EXPECT_EQ(Tessal::getInstance().loadSO("language"), eng::Value(std::string(s.code)));
        // Must come before getString. In the first step "fr" selects nothing, and the lookup below
        // would then choose ES. In the later "fr" step EN is already selected and stays, so G_4
        // reads WORLD.
        EXPECT_EQ(sm().selectedTable(), s.table);
        EXPECT_EQ(sm().getString("G_4"), s.g4);
    }
}

TEST_F(StringManagerTest, SetLabelWritesTheLocalisedText) {
    sm().changeLanguage("PT");
    eng::TextField field;
    sm().setLabel("QUIT_QUESTION", field);
    EXPECT_EQ(field.getText(), "SAIR?");
    // An unknown id replaces the earlier label with the id itself rather than leaving the old text
    // in place.
    sm().setLabel("MULTIPLAYER", field);
    EXPECT_EQ(field.getText(), "MULTIPLAYER");
}

TEST_F(StringManagerTest, ShareTextsGetTheStoreLinkAndHashtagsFromSettings) {
    fs::path defaults = fs::path(dir_) / "settings.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Settings::load opens it.
    std::ofstream(defaults) << R"({"storeLink": "https://store.example.org/w", "shareHashtags": "#A #B"})";
    std::string err;
    ASSERT_TRUE(eng::Settings::load(defaults.string(), "", err)) << err;

    EXPECT_EQ(StringManager::withStoreLink(in("EN", "SHARE_TOURNAMENT_MESSAGE")),
              "I've just won a Wrendle tournament! https://store.example.org/w");
    for (const char* lang : {"EN", "ES", "PT"}) {
        std::string stats = StringManager::withStoreLink(in(lang, "SHARE_STATS"));
        // The table text ends in [HASHTAGS] [STORE_LINK], so the two values must follow each other
        // with one space between them. The space in front keeps the hashtags apart from the
        // sentence.
        EXPECT_TRUE(stats.ends_with(" #A #B https://store.example.org/w")) << lang << ": " << stats;
        // No opening bracket may remain anywhere, which also catches a token that withStoreLink
        // does not fill in.
        EXPECT_EQ(stats.find('['), std::string::npos) << stats;
    }
    // A text without tokens comes back unchanged, with no link added.
    EXPECT_EQ(StringManager::withStoreLink("no tokens"), "no tokens");
}

}  // namespace
