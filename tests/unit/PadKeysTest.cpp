/*
 * Checks which key a controller button stands for, given how many pads are connected and which one
 * was pressed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/App.h"

namespace {

TEST(PadKeysTest, OneControllerFightsWithItsShouldersTwoWithOneHalfEach) {
    const eng::App::PadKeys keys{'A', 'L', eng::Stage::KEY_BACK};
    struct Case {
        size_t pads;
        int index, button, key;
    };
    // Alone, a pad splits its shoulders between the two keys and its A button gives 0, no key.
    // With two pads, the pad's index decides: the right shoulder of pad 0 gives 'A'. A third pad
    // has no fighting key.
    const Case cases[] = {
        {1, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'A'},
        {1, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'L'},
        {1, 0, SDL_CONTROLLER_BUTTON_A, 0},
        {1, 0, SDL_CONTROLLER_BUTTON_START, eng::Stage::KEY_BACK},
        {2, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'A'},
        {2, 0, SDL_CONTROLLER_BUTTON_A, 'A'},
        {2, 1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'L'},
        {2, 1, SDL_CONTROLLER_BUTTON_START, eng::Stage::KEY_BACK},
        {3, 2, SDL_CONTROLLER_BUTTON_A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pads) + " pads, pad " + std::to_string(c.index) + ", button " +
                     std::to_string(c.button));
        EXPECT_EQ(eng::App::padKey(keys, c.pads, c.index, c.button), c.key);
    }
}

}  // namespace
