// The end of a plain match: what is settled, the results panel and its prize, the
// rewarded video, and leaving the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TextField.h"
#include "game/levels/Level.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/services/Analytics.h"

#include "LevelFixture.h"

namespace {

using game::Level;
using levelfixture::players;

// A results panel 200 units wide with every part the match fills.
const char* RESULTS_ART = R"({"symbols": [
  {"id": "rtBox", "type": "shape", "paths": [{"d": "M -100 -50 L 100 -50 L 100 50 L -100 50 Z", "fill": "#ffffff"}]},
  {"id": "rtText", "type": "text", "text": "", "size": 12, "width": 80, "height": 20},
  {"id": "rtTitle", "type": "sprite", "layers": [{"keys": [{"frame": 1, "symbol": "rtText", "name": "label"}]}]},
  {"id": "rtCounterBg", "type": "clip", "frames": 3, "stops": [1], "layers": [{"keys": [{"frame": 1}]}]},
  {"id": "rtCounter", "type": "sprite", "layers": [
     {"name": "background", "keys": [{"frame": 1, "symbol": "rtCounterBg", "name": "background"}]},
     {"name": "ringsAmount", "keys": [{"frame": 1, "symbol": "rtText", "name": "ringsAmount"}]}]},
  {"id": "FightResultsMC", "type": "clip", "frames": 1, "layers": [
     {"name": "panel", "keys": [{"frame": 1, "symbol": "rtBox"}]},
     {"name": "t", "keys": [{"frame": 1, "symbol": "rtTitle", "name": "resultsTitle", "x": -40}]},
     {"name": "a", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsMaxCombo", "x": -90}]},
     {"name": "b", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsMaxComboValue", "x": 10}]},
     {"name": "c", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsFirstHit", "x": -90}]},
     {"name": "d", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsFirstHitValue", "x": 10}]},
     {"name": "e", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsPerfect", "x": -90}]},
     {"name": "f", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsPerfectValue", "x": 10}]},
     {"name": "g", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsFinalScore", "x": -90}]},
     {"name": "h", "keys": [{"frame": 1, "symbol": "rtText", "name": "resultsFinalScoreValue", "x": 10}]},
     {"name": "i", "keys": [{"frame": 1, "symbol": "rtCounter", "name": "ringsCounter", "x": -90}]},
     {"name": "j", "keys": [{"frame": 1, "symbol": "rtBox", "name": "rewardedVideo", "sx": 0.2, "sy": 0.2}]}]}
]})";

// Frames of the panel's wait and slide, with room to spare: 1 s and 0.5 s.
constexpr int ARRIVAL_FRAMES = 100;

class MatchResultsTest : public levelfixture::MatchFixture<> {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        std::string err;
        ASSERT_TRUE(eng::ArtLibrary::instance().loadText(RESULTS_ART, "results-fixture", err)) << err;
        startRings_ = game::RingManager::getRings();
        game::StringManager::getInstance().changeLanguage("EN");
    }

    // A decided match: `leftWins` gives "left" the two rounds.
    void decide(bool aiLeft, bool aiRight, bool leftWins) {
        open(players(aiLeft, aiRight));
        level_->ganador = leftWins ? "left" : "right";
        (leftWins ? level_->cantLeft : level_->cantRight) = 2;
        game::Analytics::getInstance().takeEvents();
        seen_.clear();
    }

    std::string text(const std::string& part) const {
        auto t = level_->fightRes->get<eng::TextField>(part);
        return t ? t->getText() : "<none>";
    }
    bool shown(const std::string& part) const { return level_->fightRes->getDescendant(part)->isVisible(); }
    void tapVideo() {
        auto video = level_->fightRes->getDescendant("rewardedVideo");
        eng::Event tap(eng::EventType::Tap, video.get());
        video->dispatch(tap);
    }
    int gained() const { return game::RingManager::getRings() - startRings_; }
    // Whether the event was logged since the match was decided.
    bool logged(const std::string& category, const std::string& action, const std::string& label = "") {
        for (auto& e : game::Analytics::getInstance().takeEvents()) seen_.push_back(std::move(e));
        for (const auto& e : seen_)
            if (e.category == category && e.action == action && e.label == label) return true;
        return false;
    }

    int startRings_ = 0;
    std::vector<game::Analytics::Record> seen_;
};

TEST_F(MatchResultsTest, PrizeAndItsLinesForAWinAgainstTheComputer) {
    struct Case {
        bool humanLeft;
        int combo, firstHits, perfects;
        int prize;
        const char *comboLabel, *comboValue, *firstValue, *perfectValue;
    };
    const Case cases[] = {
        // 2-0 with two perfect rounds, both first strikes and a longest combo of 4.
        {true, 4, 2, 2, 240, "Max Combo x4", "20", "+20", "+100"},
        // 2-1, no perfect round, one first strike, a longest combo of 2.
        {true, 2, 1, 0, 120, "Max Combo x2", "10", "+10", ""},
        // Nothing but the win: a combo of 0 still shows its value.
        {true, 0, 0, 0, 100, "Max Combo x0", "0", "", ""},
        // The human on the right: the right side's numbers count.
        {false, 7, 3, 1, 215, "Max Combo x7", "35", "+30", "+50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "humanLeft " << c.humanLeft << " combo " << c.combo << " first "
                                        << c.firstHits << " perfect " << c.perfects);
        decide(!c.humanLeft, c.humanLeft, c.humanLeft);
        (c.humanLeft ? level_->maxComboL : level_->maxComboR) = c.combo;
        (c.humanLeft ? level_->cantFirstHitLeft : level_->cantFirstHitRight) = c.firstHits;
        (c.humanLeft ? level_->perfectLeft : level_->perfectRight) = c.perfects;
        // The loser's numbers must not leak into the prize.
        (c.humanLeft ? level_->maxComboR : level_->maxComboL) = 9;
        int winsBefore = game::Estadisticas::wins;
        int before = gained();

        level_->endMatch();
        ASSERT_TRUE(level_->fightRes);
        EXPECT_EQ(level_->_prize, c.prize);
        EXPECT_EQ(Level::prize(c.combo, c.firstHits, c.perfects), c.prize);
        EXPECT_EQ(text("resultsTitle.label"), "YOU WON!");
        EXPECT_EQ(text("resultsMaxCombo"), c.comboLabel);
        EXPECT_EQ(text("resultsMaxComboValue"), c.comboValue);
        EXPECT_EQ(text("resultsFirstHitValue"), c.firstValue);
        EXPECT_EQ(shown("resultsFirstHit"), c.firstHits > 0);
        EXPECT_EQ(text("resultsPerfectValue"), c.perfectValue);
        EXPECT_EQ(shown("resultsPerfect"), c.perfects > 0);
        EXPECT_EQ(text("resultsFinalScoreValue"), std::to_string(c.prize));
        EXPECT_EQ(game::Estadisticas::wins - winsBefore, 1);
        EXPECT_TRUE(logged("Match stats", "win"));
        EXPECT_TRUE(logged("ADS", "LEVEL Button", "Show"));
        // Off screen on the loser's side, and nothing paid until the panel is in.
        EXPECT_EQ(level_->fightRes->getX(), c.humanLeft ? 800 : -800);
        frames(60);
        EXPECT_EQ(gained(), before);

        frames(ARRIVAL_FRAMES - 60);
        EXPECT_EQ(gained() - before, c.prize);
        // Over the loser's half: 200 wide, so its centre stands 120 from the middle.
        EXPECT_DOUBLE_EQ(level_->fightRes->getX(), c.humanLeft ? 120 : -120);
    }
}

TEST_F(MatchResultsTest, OnlyAPersonAgainstTheComputerIsSettled) {
    struct Case {
        bool aiLeft, aiRight, leftWins;
        int wins, losses;
        bool panel;
    };
    const Case cases[] = {
        {false, false, true, 0, 0, false},  // two people
        {true, true, false, 0, 0, false},   // two computers
        {false, true, false, 0, 1, false},  // the computer on the right beats the person
        {true, false, true, 0, 1, false},   // the computer on the left beats the person
        {true, false, false, 1, 0, true},   // the person on the right wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "aiLeft " << c.aiLeft << " aiRight " << c.aiRight << " leftWins "
                                        << c.leftWins);
        decide(c.aiLeft, c.aiRight, c.leftWins);
        int wins = game::Estadisticas::wins, losses = game::Estadisticas::losses, before = gained();
        level_->endMatch();
        // On top of the match, menu topmost; only the panel comes above them.
        EXPECT_EQ(level_->_asset->getChildAt(level_->_asset->numChildren() - (c.panel ? 2 : 1))->getName(), "menu");
        EXPECT_EQ(level_->_asset->getChildAt(level_->_asset->numChildren() - (c.panel ? 3 : 2))->getName(), "revenge");
        frames(ARRIVAL_FRAMES);
        // The buttons come back up to where the art puts them.
        for (const char* name : {"revenge", "menu"}) {
            auto bt = level_->_asset->getDescendant(name);
            EXPECT_TRUE(bt->isVisible()) << name;
            EXPECT_DOUBLE_EQ(bt->getY(), 0) << name;
        }
        EXPECT_EQ(game::Estadisticas::wins - wins, c.wins);
        EXPECT_EQ(game::Estadisticas::losses - losses, c.losses);
        EXPECT_EQ(static_cast<bool>(level_->fightRes), c.panel);
        EXPECT_EQ(gained() - before, c.panel ? level_->_prize : 0);
        EXPECT_EQ(logged("Match stats", "loose"), c.losses == 1);
    }
}

TEST_F(MatchResultsTest, TheVideoIsOfferedOnceAfterArrivalAndDoublesTheScore) {
    decide(false, true, true);
    level_->maxComboL = 2;
    level_->endMatch();
    // Not offered while the panel slides in.
    tapVideo();
    EXPECT_TRUE(shown("rewardedVideo"));
    frames(ARRIVAL_FRAMES);
    ASSERT_EQ(gained(), 110);
    EXPECT_FALSE(logged("ADS", "LEVEL Button", "Clicked"));

    tapVideo();
    EXPECT_FALSE(shown("rewardedVideo"));
    EXPECT_TRUE(logged("ADS", "LEVEL Button", "Clicked"));
    // With no ad to show, nothing more is paid and the button stays hidden.
    frames(30);
    EXPECT_EQ(gained(), 110);
    EXPECT_EQ(text("resultsFinalScore"), "Final Score");

    level_->onVideoWatched();
    EXPECT_EQ(text("resultsFinalScore"), "Final Score x2");
    EXPECT_EQ(text("resultsFinalScoreValue"), "220");
    EXPECT_EQ(gained(), 220);
    EXPECT_TRUE(logged("Match stats", "ad watched"));
}

TEST_F(MatchResultsTest, LeavingBeforeThePanelArrivesStillPays) {
    decide(true, false, false);
    level_->endMatch();
    frames(20);
    level_->onMenuButton();
    frameSub_.reset();
    level_->destroy();
    level_->removeFromParent();
    level_.reset();
    EXPECT_EQ(gained(), 0);
    frames(ARRIVAL_FRAMES);
    EXPECT_EQ(gained(), 100);
}

TEST_F(MatchResultsTest, RevengeKeepsBothParticipantsAndTheirSides) {
    for (bool aiLeft : {true, false}) {
        SCOPED_TRACE(aiLeft);
        open(players(aiLeft, !aiLeft, 0, 1));
        Level again(Level::paramsFor(level_->player1, level_->player2));
        for (int side = 0; side < 2; ++side) {
            const auto& was = side == 0 ? level_->player1 : level_->player2;
            const auto& now = side == 0 ? again.player1 : again.player2;
            EXPECT_EQ(now->skin->id, was->skin->id);
            EXPECT_EQ(now->name, was->name);
            EXPECT_EQ(now->ai, was->ai);
        }
    }
}

}  // namespace
