#pragma once

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/levels/states/State.h"

namespace game {

// The round's finish: the knock-out clip with its zoom, the winner's and the
// loser's poses, then the next round or the end of the match.
class EndFight : public State {
public:
    static constexpr double POSE_MS = 2500;
    static constexpr double NEXT_ROUND_MS = 4000;

    void init(InputManager* input, Level* level) override;
    void update() override;
    const char* className() const override { return "EndFight"; }

    // The pose step.
    void volver();

    eng::MovieClipPtr ganador, perdedor;

private:
    void knockOut();
    // The winner's and the loser's animations of the pose step.
    void pose();
    // Once per display frame, paused or not, until the clip reaches its end.
    void watchKO();

    eng::MovieClipPtr ko_;
    eng::Subscription koWatch_;
};

}  // namespace game
