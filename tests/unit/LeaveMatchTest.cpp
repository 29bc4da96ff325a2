// Leaving a match through the pause popup's home button, on the shipped art.
#include <gtest/gtest.h>

#include <string>

#include "engine/Events.h"
#include "game/levels/InputManager.h"
#include "game/levels/Level.h"
#include "game/levels/states/State.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

class LeaveMatchTest : public GameFixture {
protected:
    game::Level& level() { return dynamic_cast<game::Level&>(*game::Game::instance->currentScreen()); }
    void key(int code, bool down) {
        eng::KeyEvent k{code, down};
        app_->stage().key(k);
    }
    std::int64_t stored(const std::string& key) { return eng::toInt(store().loadSO(key)); }
};

TEST_F(LeaveMatchTest, HomeFromThePauseReleasesThePauseAndTheInputAndSettlesNothing) {
    boot();
    const std::int64_t rings = stored("rings");
    ASSERT_TRUE(open("Level", {{"p1", {{"skin", 0}, {"ai", false}}}, {"p2", {{"skin", 1}, {"ai", true}}}}));
    for (int i = 0; i < 600 && std::string(level()._currentState->className()) != "GamePlay"; ++i) frames(1);
    ASSERT_EQ(std::string(level()._currentState->className()), "GamePlay");
    // Mid-fight, the left key held down.
    key(game::InputManager::KEY_LEFT, true);
    frames(3);
    auto input = level()._input;
    ASSERT_TRUE(input->left);
    game::Analytics::getInstance().takeEvents();

    auto& popup = game::PauseManager::getInstance();
    tap(level()._asset->getDescendant("hud.btBack"));
    ASSERT_TRUE(popup.pause);
    frames(60);  // the popup has grown in
    tap(popup.getDescendant("homeBT"));
    ASSERT_TRUE(untilScreen("Menu"));
    for (int i = 0; i < 120 && popup.pause; ++i) frames(1);
    EXPECT_FALSE(popup.pause);
    EXPECT_FALSE(popup.getParent()) << "the popup has left the display";

    // The held half was released, and the match's keys no longer reach it.
    EXPECT_FALSE(input->left);
    key(game::InputManager::KEY_LEFT, false);
    key(game::InputManager::KEY_LEFT, true);
    EXPECT_FALSE(input->left);
    key(game::InputManager::KEY_LEFT, false);

    // Nothing paid or counted for a match left before its end.
    frames(120);
    EXPECT_EQ(stored("rings"), rings);
    for (const char* counter : {"wins", "losses", "perfects"}) EXPECT_EQ(stored(counter), 0) << counter;
    for (const auto& e : game::Analytics::getInstance().takeEvents())
        EXPECT_NE(e.category, "Match stats") << e.action;
}

}  // namespace
