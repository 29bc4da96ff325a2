#include <gtest/gtest.h>

#include <string>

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
    static void update(const std::string& letter, int h1, int h2) {
        if (auto deliver = Multiplayer::getInstance().update) deliver(letter, h1, h2, 100, 100);
    }
};

// The service's second player sees itself on the left: an "l" (the first attacks)
// presses its right thumb, and the first player's health is shown on the right.
TEST_F(OnlineLevelTest, UpdatesDriveTheRunningExchangeFromTheLocalSide) {
    for (bool second : {false, true}) {
        openOnline(second);
        ASSERT_TRUE(Multiplayer::getInstance().update);
        update("l", 40, 30);
        EXPECT_EQ(gp()->ls, second ? SideState::Dodging : SideState::Attacking);
        EXPECT_EQ(gp()->rs, second ? SideState::Attacking : SideState::Dodging);
        EXPECT_EQ(level_->healthLeft, second ? 30 : 40);
        EXPECT_EQ(level_->healthRight, second ? 40 : 30);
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
