// Buttons and previews that bounce when tapped come back to the scale the art gives
// them, however quickly the taps follow each other.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;

class RestScaleTest : public GameFixture {
protected:
    // The path is followed from the current screen at each call, the dots stepping into children:
    // "preview.toggleAI" is the toggleAI inside preview.
    eng::DisplayObjectPtr part(const std::string& path) {
        return game::Game::instance->currentScreen()->getDescendant(path);
    }
};

TEST_F(RestScaleTest, QuickTapsSettleAtTheArtsScale) {
    struct Case {
        const char* screen;
        const char* tapped;
        std::vector<const char*> resting;  // the parts that bounce
    };
    // A tap may bounce a part other than the one tapped: groupBT also moves strip, so both are
    // listed as resting.
    const Case cases[] = {
        {"Gallery", "groupBT", {"groupBT", "strip"}},
        {"CreateTournament", "preview.dedoLeftNext", {"preview.dedoLeftNext"}},
        {"CreateTournament", "preview.dedoLeftPrev", {"preview.dedoLeftPrev"}},
        {"CreateTournament", "preview.toggleAI", {"preview.toggleAI"}},
        {"OnlineSelectCharacter", "btNext", {"btNext", "preview.sombrero"}},
        {"OnlineSelectCharacter", "btPrev", {"btPrev"}},
        {"Menu", "mainRight", {"mainRight", "mainButton"}},
        {"Versus", "toggleAIRight", {"toggleAIRight"}},
        {"Versus", "dedoLeftNext", {"dedoLeftNext", "manos.dedoIzq"}},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.tapped);
        ASSERT_TRUE(open(c.screen));
        if (std::string(c.screen) == "Menu") menuReady();
        frames(90);
        // The reference is read from the screen itself before the first tap, so a change in the
        // art needs no change here.
        std::vector<eng::Point> art;
        for (const char* path : c.resting) {
            auto o = part(path);
            ASSERT_TRUE(o) << path;
            art.push_back({o->getScaleX(), o->getScaleY()});
        }
        // The taps land two frames apart, so one bounce can still be running when the next begins.
        // A bounce that took the scale of that moment as its rest would end away from the art's.
        for (int i = 0; i < 10; ++i) {
            tap(part(c.tapped));
            frames(2);
        }
        // The last bounce gets 120 frames to finish before the scales are compared.
        frames(120);
        for (size_t i = 0; i < art.size(); ++i) {
            auto o = part(c.resting[i]);
            EXPECT_NEAR(o->getScaleX(), art[i].x, 1e-6) << c.resting[i];
            EXPECT_NEAR(o->getScaleY(), art[i].y, 1e-6) << c.resting[i];
        }
    }
}

}  // namespace
