#pragma once

#include <functional>

#include "game/levels/SideState.h"

namespace game {

// The computer opponent of one side: each exchange frame it presses or releases by
// independent random draws, through the same operations as a touch half.
class AI {
public:
    using Callback = std::function<void()>;

    // The chances are per display frame; reflex and error are scaled by the game's
    // difficulty.
    explicit AI(double reflex = 0.1, double error = 0.05, double feint = 0.05);

    void setCallbacks(Callback begin, Callback end);
    void removeCallBacks();
    // One decision. `ownState` is accepted for symmetry and not consulted.
    void update(SideState opponent, SideState ownState, double fuerza = 31);

    double ai_reflex;
    double ai_error;
    double ai_amague;
    Callback _callBackBegin, _callBackEnd;
};

}  // namespace game
