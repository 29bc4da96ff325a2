#pragma once

#include "engine/Events.h"
#include "game/levels/Level.h"
#include "game/popups/OnlineMessage.h"

namespace game {

// The online match: the local player presses on the left and is drawn on the left;
// the service runs the fight and its updates drive both thumbs, health and strength.
// After the match the player returns to the online character screen; no prize or
// statistic follows. A match the connection or the opponent leaves stops with a card
// saying so and a button back to the character screen. Leaving closes the connection.
class OnlineLevel : public Level {
public:
    explicit OnlineLevel(nlohmann::json params = nullptr) : Level(std::move(params)) {}

    std::string className() const override { return "OnlineLevel"; }
    std::string analyticsName() const override { return "levels::OnlineLevel"; }
    bool isOnline() const override { return true; }

    void init() override;
    void update() override;
    // Binds each round's exchange to the client before it starts.
    void gotoNextState() override;
    void endMatch() override;
    void destroy() override;

    void leftBeginOnline();
    void leftEndOnline();

    OnlineMessage message;

private:
    eng::Subscription deactivated_;
};

}  // namespace game
