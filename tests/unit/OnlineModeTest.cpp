#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/OnlineLevel.h"
#include "game/screens/OnlineLooking.h"
#include "game/screens/OnlineSelectCharacter.h"
#include "game/services/Multiplayer.h"
#include "game/shell/Tessal.h"

#include "engine/Tween.h"

#include "ExchangeFixture.h"
#include "ShippedArt.h"
#include "TestSupport.h"

namespace {

using game::Multiplayer;
using game::SideState;

class OnlineScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Multiplayer::resetForTests();
        eng::Random::seed(3);
    }
    void TearDown() override { Multiplayer::resetForTests(); }
    std::string storedName() { return eng::toText(game::Tessal::getInstance().loadSO("onlineName")); }
    testsupport::FreshStore store_{"online-screens"};
};

TEST_F(OnlineScreensTest, AFirstVisitStoresAGuestNameAndStartStoresWhatWasTyped) {
    auto first = std::make_shared<game::OnlineSelectCharacter>();
    const std::string guest = storedName();
    ASSERT_TRUE(guest.starts_with("Guest")) << guest;
    const int number = std::stoi(guest.substr(5));
    EXPECT_TRUE(number >= 0 && number <= 999) << guest;
    EXPECT_EQ(first->nameField->getText(), guest);
    ASSERT_TRUE(first->skin);
    EXPECT_EQ(first->index, -1);  // the screen opens on all groups

    for (const std::string typed : {"Thumbelina", ""}) {
        auto again = std::make_shared<game::OnlineSelectCharacter>();
        EXPECT_NE(again->nameField->getText(), "") << "the stored name comes back";
        again->nameField->setText(typed);
        again->start();
        EXPECT_EQ(storedName(), typed);
    }
}

// Only opponent data with a name and a character the roster knows moves the wait
// screen on.
TEST_F(OnlineScreensTest, OpponentNeedsANameAndAKnownCharacter) {
    struct Case {
        const char* name;
        int skin;
        bool accepted;
    };
    const Case cases[] = {{"", 1, false}, {"Bob", -1, false}, {"Bob", 3, false}, {"Bob", 101, true}};
    for (const auto& c : cases) {
        auto screen = std::make_shared<game::OnlineLooking>(nlohmann::json{{"player", {{"skin", 0}, {"name", "Ann"}}}});
        auto& client = Multiplayer::getInstance();
        client.localPlayerName = "Ann";
        client.localPlayerSkin = 0;
        client.remotePlayerName = c.name;
        client.remotePlayerSkin = c.skin;
        screen->onOpponent();
        EXPECT_EQ(screen->p2 != nullptr, c.accepted) << c.name << " " << c.skin;
        if (c.accepted) {
            EXPECT_EQ(screen->p2->name, "Bob");
            EXPECT_EQ(screen->p2->skin->id, 101);
            EXPECT_FALSE(screen->p2->ai);
            EXPECT_EQ(screen->p1->name, "Ann");
        }
    }
}

// The preview's costume jumps to rest at scale 1: it must come to rest on the thumb,
// with the finger and the face, not beside it at another size.
class OnlinePreviewArtTest : public testsupport::ShippedArtTest {
protected:
    testsupport::FreshStore store_{"online-preview"};
    testsupport::VirtualClock clock_;
};

TEST_F(OnlinePreviewArtTest, TheCostumeComesToRestOnTheThumb) {
    ASSERT_TRUE(loaded) << error;
    auto screen = std::make_shared<game::OnlineSelectCharacter>();
    screen->nextSkin(true);
    testsupport::runFrames<eng::Tween>(120);
    auto preview = screen->_asset->get<eng::MovieClip>("preview");
    ASSERT_TRUE(preview);
    auto costume = preview->getDescendant("sombrero");
    ASSERT_TRUE(costume);
    for (const char* part : {"dedo", "caras"}) {
        SCOPED_TRACE(part);
        auto p = preview->getDescendant(part);
        ASSERT_TRUE(p);
        EXPECT_EQ(costume->getX(), p->getX());
        EXPECT_EQ(costume->getY(), p->getY());
        EXPECT_EQ(costume->getScaleX(), p->getScaleX());
        EXPECT_EQ(costume->getScaleY(), p->getScaleY());
    }
}

class OnlineLevelTest : public exchange_fixture::ExchangeTest {
protected:
    void openOnline(bool secondPlayer) {
        Multiplayer::resetForTests();
        Multiplayer::getInstance().side = secondPlayer;
        level_ = std::make_shared<game::OnlineLevel>(
            nlohmann::json{{"p1", {{"skin", 0}}}, {"p2", {{"skin", 1}}}});
        level_->_states.clear();
        level_->_states.push_back(std::make_shared<game::GamePlay>());
        level_->_states.push_back(std::make_shared<exchange_fixture::Finish>());
        stage_->addChild(level_);
        level_->init();
    }
    void TearDown() override {
        ExchangeTest::TearDown();
        Multiplayer::resetForTests();
    }
    // As the client delivers an update: dropped while no exchange listens.
    static void update(const std::string& letter, int h1, int h2, int f1 = 100, int f2 = 100) {
        if (auto deliver = Multiplayer::getInstance().update) deliver(letter, h1, h2, f1, f2);
    }
};

// Each letter names the pair from the service's first player's side; its second player
// sees itself on the left, so its letters and its numbers are swapped.
TEST_F(OnlineLevelTest, LettersDriveTheRunningExchangeFromTheLocalSide) {
    constexpr SideState N = SideState::Neutral, A = SideState::Attacking, D = SideState::Dodging,
                        Pg = SideState::Pinning, Pd = SideState::Pinned;
    struct Case {
        bool second;
        const char* letter;
        SideState left, right;
        const char* seen;  // the letter from the local side
    };
    const Case cases[] = {
        {false, "R", Pd, Pg, "R"}, {true, "R", Pg, Pd, "L"}, {false, "l", A, D, "l"}, {true, "l", D, A, "r"},
        {false, "L", Pg, Pd, "L"}, {false, "r", D, A, "r"},  {false, "n", N, N, "n"}, {false, "x", N, N, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + (c.second ? " as second player" : ""));
        openOnline(c.second);
        ASSERT_TRUE(Multiplayer::getInstance().update);
        update(c.letter, 40, 30, 90, 80);
        game::GamePlay* g = gp();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->ls, c.left);
        EXPECT_EQ(g->rs, c.right);
        EXPECT_EQ(g->lastOnlineState, c.seen);
        EXPECT_EQ(level_->healthLeft, c.second ? 30 : 40);
        EXPECT_EQ(level_->healthRight, c.second ? 40 : 30);
        EXPECT_EQ(level_->fuerzaLeft, c.second ? 80 : 90);
        EXPECT_EQ(level_->fuerzaRight, c.second ? 90 : 80);
        // A local press only goes to the service; the right half has none.
        std::vector<std::string> sent;
        g->sendOnline = [&sent, send = g->sendOnline](const std::string& m) {
            sent.push_back(m);
            send(m);
        };
        level_->_input->_callBackLeftBegin();
        EXPECT_EQ(sent, (std::vector<std::string>{"InputBegin"}));
        EXPECT_EQ(g->ls, c.left);
        EXPECT_FALSE(level_->_input->_callBackRightBegin);
        // The online exchange has neither strength rules nor pin damage of its own.
        frame();
        EXPECT_EQ(level_->fuerzaLeft, c.second ? 80 : 90);
        EXPECT_EQ(level_->healthLeft, c.second ? 30 : 40);
        TearDown();
        SetUp();
    }
}

// After the knock-out the service keeps sending the final state; the round is not
// counted again.
TEST_F(OnlineLevelTest, AKnockOutCountsOnce) {
    openOnline(false);
    update("R", 0, 50);
    EXPECT_EQ(running(), "Finish");
    EXPECT_EQ(level_->cantRight, 1);
    EXPECT_FALSE(Multiplayer::getInstance().update);
    for (int i = 0; i < 3; ++i) update("R", 0, 50);
    EXPECT_EQ(level_->cantRight, 1);
    EXPECT_EQ(level_->cantLeft, 0);
}

}  // namespace
