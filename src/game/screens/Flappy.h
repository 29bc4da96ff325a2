#pragma once

#include "game/minigames/FlappyGameLogic.h"
#include "game/minigames/MiniGame.h"

namespace game {

// The flapping game on a phone held by a thumb: either half (or a key) flaps; the best
// score is kept under "flappy" and posted, and the score is paid in rings a second
// after the game ends.
class Flappy : public MiniGame {
public:
    static constexpr int PAYOUT_DELAY_MS = 1000;
    static constexpr int ACHIEVEMENT_SCORE = 10;

    explicit Flappy(const nlohmann::json& params = nullptr);
    std::string className() const override { return "Flappy"; }

    void init() override;
    void destroy() override;
    void hitBegin() override;
    void hitEnd() override;
    void showLeaderboard() override;

    // What a game over with score s changed: whether it is a new best (stored), the
    // best score posted, and whether the score unlocked the achievement.
    struct Outcome {
        bool newBest = false;
        int posted = 0;
        bool achievement = false;
    };
    static Outcome recordScore(int s);

    FlappyGameLogicPtr _logic;
    int _score = 0;

protected:
    void step() override;

private:
    void onScore(int s);
    void onFinish(int s);
};

}  // namespace game
