// The tournament: the bracket record, the draw, the set-up screen, the tournament match's
// end and the champion, on the shipped art.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/GamesService.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/Value.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/screens/CreateTournament.h"
#include "game/screens/NextMatch.h"
#include "game/screens/TableTournament.h"
#include "game/services/ShareNotice.h"
#include "game/services/Social.h"
#include "game/tournament/LevelTournament.h"

#include "TestSupport.h"

namespace {

using game::CreateTournament;
using game::Tournament;
using nlohmann::json;

// Ten unlocked characters, as the menu asks for before it opens the set-up.
const char* const UNLOCKED = "[0,1,2,12,22,23,25,26,32,40]";

// The first `computers` positions are computer players: entrants(1) makes P0 the only one, and the
// default of 8 makes the whole field computers. Names P0 to P7 give the position away, so a test
// can tell from a name where a player started.
json entrants(int computers = 8) {
    json players = json::array();
    // These ids are all in UNLOCKED, so no entrant stands there with a locked character.
    const int ids[] = {0, 1, 2, 12, 22, 23, 25, 26};
    for (int i = 0; i < 8; ++i)
        players.push_back({{"skin", ids[i]}, {"name", "P" + std::to_string(i)}, {"ai", i < computers}});
    // The double braces make a JSON object with the single key "players", the shape the tournament
    // screens take as their parameters.
    return {{"players", players}};
}

// Keeps the achievements it is asked to unlock.
class RecordingGames : public eng::GamesService {
public:
    bool signedIn() const override { return false; }
    void signIn() override {}
    // Ids are kept in call order with repeats, so comparing the list with a one-element vector
    // also proves that the unlock happened exactly once.
    void unlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    void submitScore(const std::string&, long long) override {}
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
    std::vector<std::string> unlocked;
};

// Puts one screen at a time on a real stage, with a fresh store and a clock that moves only when
// frames() is called. Tests call screen methods directly and then read the art's visible state.
class TournamentTest : public ::testing::Test {
protected:
    // If the art fails to load, the fatal assertion ends SetUp and the test body is skipped, but
    // TearDown still runs. It must therefore cope with a screen that was never opened.
    void SetUp() override {
        game::Tessal::getInstance().saveSO("skins", std::string(UNLOCKED));
        game::SkinManager::getInstance();
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err)) << err;
        stage_->setSize(864, 486);
        // Half of 864 x 486, so the root's origin is the centre of the stage and screens are laid
        // out around it.
        root_->setPosition(432, 243);
        stage_->addChild(root_);
        game::Estadisticas::init();
    }
    void TearDown() override {
        // Null when nothing was opened, or when a test destroyed its screen itself and reset the
        // pointer. The screen goes first, while the stage, the tweens and the art it uses are
        // still there.
        if (screen_) screen_->destroy();
        stage_->removeChildren();
        eng::Tween::clearAll();
        game::Efecto::resetForTests();
        game::PauseManager::resetForTests();
        eng::ArtLibrary::instance().clear();
    }

    template <typename T>
    std::shared_ptr<T> open(const json& params = nullptr) {
        // The screen is added to the root before init() runs, so init() already finds it on the
        // stage. The previous screen_ is replaced without being destroyed: a test that opens a
        // second screen has to destroy and remove the first one itself.
        auto s = std::make_shared<T>(params);
        root_->addChild(s);
        s->init();
        screen_ = s;
        return s;
    }

    // Runs n whole frames in a fixed order: the clock moves first, so timers, timeline, screen and
    // tweens all work with the new time. Tweens come last and have the final word on a property
    // that a timer or the screen also set in that frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::Clock::advanceFrame();
            eng::Timer::updateAll();
            stage_->advanceTimeline();
            if (screen_) screen_->update();
            eng::Tween::updateAll();
        }
    }

    // Members are destroyed in reverse order, so the screen and the stage are gone before the
    // clock and the store.
    testsupport::FreshStore store_{"tournament"};
    testsupport::VirtualClock clock_;
    std::shared_ptr<eng::Stage> stage_ = std::make_shared<eng::Stage>();
    eng::ContainerPtr root_ = std::make_shared<eng::Container>();
    std::shared_ptr<game::Screen> screen_;
};

// Follows a whole bracket through its list of players. Match m reads positions 2m and 2m + 1 and
// appends a copy of the winner at 8 + m: positions 8 to 11 hold the first round's winners, 12 and
// 13 the finalists, 14 the champion. Eight entrants and seven matches end at 15 players.
TEST(TournamentRecord, EachMatchMovesItsWinnerUpAndMarksItsLoser) {
    testsupport::FreshStore store("tournament-record");
    Tournament t = Tournament::fromJson(entrants());
    // Left wins, right wins, alternately: the table gives the next pair before each match.
    const size_t pairs[7][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}};
    for (size_t m = 0; m < 7; ++m) {
        // Taken before decide(), because afterwards nextPair() already speaks of the following
        // match. The pointers keep naming the two opponents while the list grows.
        auto [left, right] = t.nextPair();
        ASSERT_EQ(left, t.players[pairs[m][0]]) << "match " << m;
        ASSERT_EQ(right, t.players[pairs[m][1]]) << "match " << m;
        bool leftWon = m % 2 == 0;
        t.decide(leftWon);
        // One player is appended per match: 9 after the first, 15 after the seventh.
        ASSERT_EQ(t.players.size(), 9 + m);
        const auto& winner = leftWon ? left : right;
        const auto& loser = leftWon ? right : left;
        EXPECT_TRUE(loser->looser);
        EXPECT_FALSE(winner->looser) << "the winner stays unbeaten at its own position";
        const auto& moved = t.players.back();
        // The copy must be a separate object. If both positions shared one player, a loss in the
        // next round would also mark the earlier, won position as beaten.
        EXPECT_NE(moved, winner) << "a copy moves on";
        EXPECT_EQ(moved->name, winner->name);
        EXPECT_EQ(moved->skin, winner->skin);
        EXPECT_FALSE(moved->looser);
    }
    EXPECT_TRUE(t.over());
    EXPECT_EQ(t.players[14]->name, "P0");  // 0 beat 1, 8 (0) beat 9, 12 (0) beat 13
    // A finished tournament answers with a null player instead of a pair, so callers have to check
    // over() or the pointer first.
    EXPECT_EQ(t.nextPair().first, nullptr);

    // The record survives the hand-over between screens.
    Tournament again = Tournament::fromJson(t.toJson());
    ASSERT_EQ(again.players.size(), 15u);
    // The loser marks have to travel too, or a beaten player would look unbeaten on the next
    // screen.
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(again.players[i]->looser, t.players[i]->looser) << i;
        EXPECT_EQ(again.players[i]->skin->id, t.players[i]->skin->id) << i;
    }
}

// Pins down the uneven draw. With r in [0, 1), round(r x 7) gives 0 only below 1/14 and 7 only
// from 13/14 on, while each index between owns a span of 1/7. An even draw would fail here, so
// replacing the formula changes the game's odds.
TEST(TournamentRecord, ShuffleTakesTheEndsHalfAsOften) {
    testsupport::FreshStore store("tournament-shuffle");
    // A fixed seed keeps the counts the same from run to run, so the tolerance below cannot fail
    // by chance.
    eng::Random::seed(7);
    std::vector<game::TPlayerPtr> list;
    // The name holds the original index, which is read back below to see who was drawn first. The
    // draw needs no character, so the skin stays null.
    for (int i = 0; i < 8; ++i) list.push_back(std::make_shared<game::TPlayer>(nullptr, std::to_string(i)));
    const int runs = 14000;
    std::vector<int> firstTaken(8, 0);
    for (int r = 0; r < runs; ++r) {
        auto out = Tournament::shuffle(list);
        // Eight different pointers in the result: nobody was lost or drawn twice.
        ASSERT_EQ(std::set<game::TPlayerPtr>(out.begin(), out.end()).size(), 8u);
        ++firstTaken[static_cast<size_t>(std::stoi(out.front()->name))];
    }
    // round(r x 7): the ends get 1/14 of the first picks, the others 1/7.
    for (int i = 0; i < 8; ++i) {
        // Over 14000 runs this expects 1000 first picks for each end and 2000 for the others,
        // within 150 and 300.
        double want = (i == 0 || i == 7 ? 1.0 / 14 : 1.0 / 7) * runs;
        EXPECT_NEAR(firstTaken[static_cast<size_t>(i)], want, want * 0.15) << "element " << i;
    }
}

// Slot 0 is configured when the screen opens, and start() fills the other seven. One draw could
// miss the configured character by luck, so it is repeated with twenty seeds.
TEST_F(TournamentTest, FillersAvoidTheConfiguredCharacters) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random::seed(seed);
        auto setup = open<CreateTournament>();
        // Held as a pointer before start(), so the comparison below still has the configured
        // participant whatever start() does to the slots.
        auto configured = setup->_players[0];
        ASSERT_TRUE(configured);
        setup->start();
        int fillers = 0;
        for (int k = 1; k < CreateTournament::SLOTS; ++k) {
            auto& p = setup->_players[static_cast<size_t>(k)];
            ASSERT_TRUE(p && p->skin);
            EXPECT_TRUE(p->ai);
            EXPECT_FALSE(p->skin->locked);
            // Compared by frame, the picture the player sees. Fillers are checked against the
            // configured character, not against one another.
            EXPECT_NE(p->skin->frame, configured->skin->frame) << "seed " << seed;
            EXPECT_EQ(p->name, p->skin->name);
            ++fillers;
        }
        EXPECT_EQ(fillers, 7);
        // The loop opens a new screen per seed, so each one is taken down here. Without the reset,
        // TearDown would destroy the last screen a second time.
        setup->destroy();
        setup->removeFromParent();
        screen_.reset();
    }
}

// Walks the slots from one participant to eight and back. The add button needs an empty slot and
// the remove button a second participant, so in between both can show.
TEST_F(TournamentTest, AddAndRemoveButtonsFollowTheEmptySlots) {
    auto setup = open<CreateTournament>();
    auto add = setup->_asset->getDescendant("addOther");
    auto remove = setup->_asset->getDescendant("removeBT");
    // The buttons appear and disappear through effects, so visibility is read only after 30 frames
    // have let them finish.
    frames(30);
    // One participant: seven empty slots, so the last one cannot be removed.
    EXPECT_EQ(setup->emptySlots(), 7);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(remove->isVisible());
    for (int i = 0; i < 7; ++i) setup->addOther();
    frames(30);
    EXPECT_EQ(setup->emptySlots(), 0);
    EXPECT_FALSE(add->isVisible());
    EXPECT_TRUE(remove->isVisible());
    // Full size shows that the button's appearing effect ended properly and did not leave it half
    // grown.
    EXPECT_DOUBLE_EQ(remove->getScaleX(), 1);
    // Removing the selected (last) slot selects the highest occupied one.
    setup->removeSelected();
    frames(30);
    // Slot 7 was the selected one; with it gone, slot 6 is the highest that is still occupied.
    EXPECT_EQ(setup->_selected, 6);
    EXPECT_TRUE(add->isVisible());
    EXPECT_TRUE(setup->isWhitened(7));
    // Seven participants are left, so six removals take slots 6 down to 1 and leave slot 0 alone.
    for (int i = 0; i < 6; ++i) setup->removeSelected();
    frames(30);
    EXPECT_EQ(setup->_selected, 0);
    EXPECT_EQ(setup->emptySlots(), 7);
    EXPECT_FALSE(remove->isVisible());
    // An emptied slot 0 is refilled at once.
    setup->removeSelected();
    // Removing the last participant cannot leave the set-up empty, so code that reads slot 0 may
    // rely on a player being there.
    EXPECT_TRUE(setup->_players[0]);
}

// Follows a typed name from the preview field to the slot's label and the player record, then the
// fall-back to the character's name when the field is empty.
TEST_F(TournamentTest, TypedNamesAreCutAndCleanAndReachTheBracket) {
    auto setup = open<CreateTournament>();
    auto field = setup->_asset->get<eng::TextField>("preview.playerName");
    ASSERT_TRUE(field && field->isEditable());
    // Typed text and backspaces go to the stage, which passes them on to the focused field.
    // Without the focus nothing would arrive.
    stage_->setFocus(field.get());
    EXPECT_EQ(field->getText(), "") << "a participant without a name gets an empty field";
    // Escape, tab, newline and the two-byte control character U+0085 are dropped, which joins
    // "Ann" and "a"; the rest is cut to 12 characters, "Anna Bernade". The literal is split
    // because "a" is a hex digit and would otherwise be read as part of the \x85 escape.
    stage_->textInput("Ann\x1b\t\n\xc2\x85" "a Bernadette Smith");
    EXPECT_EQ(field->getText(), "Anna Bernade");
    auto slotName = setup->_playersInfos[0]->get<eng::TextField>("playerName");
    EXPECT_EQ(slotName->getText(), "Anna Bernade");
    EXPECT_EQ(setup->_players[0]->name, "Anna Bernade");
    // Wiping the name gives the slot back its character's name.
    for (int i = 0; i < 12; ++i) stage_->keyBackspace();
    setup->nextSkin(true);
    EXPECT_EQ(slotName->getText(), setup->_players[0]->skin->name);
    // A computer participant keeps its character's name unless one was typed.
    setup->toggleAI();
    // The name is still empty here, so start() has to fill in the character's name before the
    // bracket gets the player.
    setup->start();
    EXPECT_EQ(setup->_players[0]->name, setup->_players[0]->skin->name);
    EXPECT_TRUE(setup->_players[0]->ai);
}

// Shares the announcement of the first pair. A control character is stripped from a name, while a
// name that looks like a text marker must come through as it is and not be replaced again.
TEST_F(TournamentTest, NextMatchSharesBothNamesWithoutControls) {
    json params = entrants();
    params["players"][0]["name"] = "Left\x07One";
    params["players"][1]["name"] = "[NAME01] two";
    auto next = open<game::NextMatch>(params);
    std::string text = next->shareText();
    EXPECT_NE(text.find("LeftOne"), std::string::npos) << text;
    EXPECT_NE(text.find("[NAME01] two"), std::string::npos) << "only the first marker of each is replaced: " << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    // Both ready buttons are needed, also for two computer players.
    next->ready(true);
    EXPECT_FALSE(next->readyRight);
    // Social is shared between tests, so earlier shares are taken out first and the count below
    // belongs to this one.
    game::Social::getInstance().takeShares();
    next->share();
    auto shares = game::Social::getInstance().takeShares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].subject, "Wrendle");
    EXPECT_EQ(shares[0].message, text);
    EXPECT_FALSE(next->_asset->getDescendant("shareBT")->isVisible()) << "out of the picture";
    EXPECT_TRUE(next->_asset->getDescendant("googlePlayBadge")->isVisible());
    // The buttons come back when the share's notice has closed.
    frames(static_cast<int>(game::ShareNotice::SHOWN_MS / eng::Clock::FRAME_MS) + 30);
    EXPECT_FALSE(next->_asset->getDescendant("readyLeft")->isVisible()) << "a tapped ready button stays away";
    EXPECT_TRUE(next->_asset->getDescendant("readyRight")->isVisible());
    EXPECT_TRUE(next->_asset->getDescendant("shareBT")->isVisible());
    EXPECT_FALSE(next->_asset->getDescendant("googlePlayBadge")->isVisible());
}

// Sets the result of a match by hand and ends it, then checks that only the bracket has changed:
// the rings, wins and losses stay as they were.
TEST_F(TournamentTest, ATournamentMatchPaysNothingAndCountsNothing) {
    const int rings = game::RingManager::getRings();
    auto level = open<game::LevelTournament>(entrants(1));
    ASSERT_EQ(level->player1->name, "P0");
    ASSERT_EQ(level->player2->name, "P1");
    // The person on the left beats the computer.
    level->cantLeft = 2;
    level->ganador = "left";
    level->endMatch();
    EXPECT_EQ(game::RingManager::getRings(), rings);
    // init() runs again before the counters are read, so they must still be zero after a reload.
    game::Estadisticas::init();
    EXPECT_EQ(game::Estadisticas::wins, 0);
    EXPECT_EQ(game::Estadisticas::losses, 0);
    // The match appended its winner: position 8 is the copy of P0, and position 1 carries the
    // loser's mark.
    ASSERT_EQ(level->tournament.players.size(), 9u);
    EXPECT_TRUE(level->tournament.players[1]->looser);
    EXPECT_EQ(level->tournament.players[8]->name, "P0");
    EXPECT_FALSE(level->_asset->getDescendant("revenge")->isVisible());
    EXPECT_FALSE(level->_asset->getDescendant("menu")->isVisible());
}

// Opens the table on a bracket that is already decided and checks what it records. The cases are a
// person winning from position 0, a computer winning from position 0, and a computer winning from
// position 7 while the person loses.
TEST_F(TournamentTest, TheChampionCountsATitleOnlyForAPerson) {
    struct Case {
        bool leftAlwaysWins;  // position 0 (a person in the first case) or the last computer
        int computers;
        int titles;
    };
    auto games = std::make_shared<RecordingGames>();
    game::Tessal::getInstance().setGamesService(games);
    std::string err;
    // The achievement's id comes from the settings, so they are loaded before the table opens. The
    // id must not be empty, or the comparison below would prove nothing.
    ASSERT_TRUE(eng::Settings::load(std::string(WRENDLE_ASSETS) + "/settings.json", "", err)) << err;
    const std::string finished = eng::Settings::text("achievementTournamentFinished");
    ASSERT_FALSE(finished.empty());
    for (const Case& c : {Case{true, 7, 1}, Case{true, 8, 0}, Case{false, 7, 0}}) {
        // One recorder serves all the cases, so the previous case's unlock is dropped first.
        games->unlocked.clear();
        json params = entrants(c.computers);
        // entrants(7) leaves the person at position 7. The flags are rewritten so that the person
        // stands at 0, where "left always wins" leads to the title.
        if (c.computers == 7) {
            // The person stands at position 0; the rest are computer players.
            for (auto& p : params["players"]) p["ai"] = true;
            params["players"][0]["ai"] = false;
        }
        Tournament t = Tournament::fromJson(params);
        while (!t.over()) t.decide(c.leftAlwaysWins);
        game::Estadisticas::init();
        // A title won in an earlier case is still in the store, so the difference is checked and
        // not the total.
        int before = game::Estadisticas::tournamentWins;
        // No frame is run afterwards: the title and the achievement are recorded while the screen
        // opens.
        auto table = open<game::TableTournament>(t.toJson());
        game::Estadisticas::init();
        EXPECT_EQ(game::Estadisticas::tournamentWins - before, c.titles);
        // Whoever wins, the finished tournament's achievement unlocks.
        EXPECT_EQ(games->unlocked, std::vector<std::string>{finished});
        EXPECT_FALSE(table->_asset->getDescendant("nextBT")->isVisible());
        EXPECT_TRUE(table->_asset->getDescendant("logo")->isVisible());
        EXPECT_FALSE(table->_asset->getDescendant("labelVS")->isVisible());
        auto winner = table->_asset->get<eng::MovieClip>("winnerThumb");
        EXPECT_EQ(winner->currentLabel(), "ganador");
        EXPECT_EQ(winner->get<eng::TextField>("label")->getText(), t.players[14]->name);
        // Leaving needs no question once the champion is known.
        table->menu();
        EXPECT_FALSE(game::PauseManager::getInstance().pause);
        table->destroy();
        table->removeFromParent();
        screen_.reset();
    }
    // The service and the settings are shared by the whole program, so both are put back or the
    // tests that follow would inherit them.
    game::Tessal::getInstance().setGamesService(nullptr);
    eng::Settings::resetForTests();
}

// Art positions count from 1 and the player list from 0: pos1 is players[0], and pos9 is the first
// winner at players[8]. A fresh bracket stops at the intro's hold, one with a decided match at the
// other.
TEST_F(TournamentTest, TheBracketShowsLosersNamesAndItsTwoHolds) {
    Tournament t = Tournament::fromJson(entrants());
    auto first = open<game::TableTournament>(t.toJson());
    // Enough frames for the timeline to reach its hold; if it failed to stop there, the frame
    // number would differ.
    frames(200);
    EXPECT_EQ(first->_asset->currentFrame(), game::TableTournament::INTRO_HOLD);
    EXPECT_EQ(first->_asset->get<eng::MovieClip>("pos1")->currentLabel(), "normalLabeled");
    EXPECT_EQ(first->_asset->get<eng::TextField>("pos2.label")->getText(), "P1");
    // Leaving an unfinished tournament asks first.
    first->menu();
    EXPECT_TRUE(game::PauseManager::getInstance().pause);
    first->destroy();
    first->removeFromParent();
    // The question left the game paused. The pause is shared, so it is lifted before the second
    // table opens.
    game::PauseManager::resetForTests();

    // The right side wins, so pos1 turns into a loser and a copy of P1 takes pos9, while pos10
    // waits for the second match.
    t.decide(false);
    auto later = open<game::TableTournament>(t.toJson());
    frames(200);
    EXPECT_EQ(later->_asset->currentFrame(), game::TableTournament::AGAIN_HOLD);
    EXPECT_EQ(later->_asset->get<eng::MovieClip>("pos1")->currentLabel(), "perdedorLabeled");
    EXPECT_EQ(later->_asset->get<eng::MovieClip>("pos9")->currentLabel(), "normal");
    EXPECT_FALSE(later->_asset->getDescendant("pos10.sombrero")->isVisible()) << "an undecided seat is empty";
    EXPECT_TRUE(later->_asset->getDescendant("pos9.cable")->isVisible());
}

}  // namespace
