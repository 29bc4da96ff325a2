#pragma once

#include <functional>
#include <string>

#include "engine/MovieClip.h"
#include "game/levels/SideState.h"
#include "game/levels/states/State.h"
#include "rules/Exchange.h"

namespace game {

// The exchange: presses and releases of the two sides move the pair of side states;
// every frame runs the strength rules and the pin damage, and every change of the
// pair restarts both thumbs' animations. It never ends by itself: the match moves on
// when a side's health reaches 0.
class GamePlay : public State, public rules::Exchange {
public:
    static constexpr double IDLE_VOICE_MS = 10000;
    static constexpr double PUSH = 2.5;
    static constexpr int NO_PAIR = 999;

    void init(InputManager* input, Level* level) override;
    void update() override;
    void destroy() override;
    const char* className() const override { return "GamePlay"; }

    // Presses and releases; the touch halves, the computer and the network call them.
    void leftBegin();
    void leftEnd();
    void rightBegin();
    void rightEnd();

    // One update from the network: a state letter ("n", "l", "r", "L", "R"), then the
    // first and the second player's health and strength.
    void onlineUpdate(const std::string& state, int health1, int health2, int fuerza1, int fuerza2);
    // Swaps the side of a state letter: "l" and "r", "L" and "R"; "n" stays.
    static std::string replaceSide(const std::string& state);

    // Restarts both thumbs when the pair differs from the last one animated.
    void updateAnimation();
    // Sets the left (or the right) thumb to a side state.
    void changeAnimation(bool leftSide, SideState state);

    int lastLs = NO_PAIR, lastRs = NO_PAIR;
    double lastAction = 0;
    std::string lastOnlineState = "n";
    eng::MovieClipPtr dedoIzq, dedoDer;

    // Online matches, set by the online mode before the state starts: whether the
    // local player is the server's second player, and where the left touch half's
    // "InputBegin" and "InputEnd" go.
    bool clientSide = false;
    std::function<void(const std::string&)> sendOnline;

private:
    void press(bool leftSide);
    void releaseSide(bool leftSide);
    void pinDamage();
};

}  // namespace game
