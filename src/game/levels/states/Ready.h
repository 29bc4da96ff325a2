#pragma once

#include "game/levels/states/State.h"

namespace game {

// The round intro: dresses the thumbs, resets the round's numbers, waits for the
// match art's own intro and then counts the round in before the exchange.
class Ready : public State {
public:
    void init(InputManager* input, Level* level) override;
    void update() override;
    const char* className() const override { return "Ready"; }

    // Makes the count-in schedule, from now.
    void onAnimationComplete();
    void abrirCasco();
    void continueSombreroReadyAnimation();

    bool firstTimeFix = false;
};

}  // namespace game
