#pragma once

#include <array>
#include <optional>

#include "game/minigames/MiniGame.h"

namespace game {

// A thumb clicks a pen as fast as the player taps; the nth pen needs 15 x n clicks, the
// time runs from the first press, and each pen keeps its best time ("bestTime0".."4").
class PenChallenge : public MiniGame {
public:
    static constexpr int PENS = 5;

    explicit PenChallenge(const nlohmann::json& params = nullptr);
    std::string className() const override { return "PenChallenge"; }

    void init() override;
    void destroy() override;
    void hitBegin() override;
    void hitEnd() override;
    void showLeaderboard() override;
    // The rack: the next pen, wrapping; only before the first press.
    void onLapicero();

    // The best time b of a finished run of t seconds on a pen (stored, and posted in
    // whole milliseconds), and whether t is a record (equal to b, so an equal time counts).
    struct Outcome {
        double best = 0;
        long long posted = 0;
        bool record = false;
    };
    static Outcome recordTime(int pen, double t);
    static std::optional<double> storedTime(int pen);

    int currentPen = 0;
    std::array<int, PENS> lapiceras = {15, 30, 45, 60, 75};
    int countTop = 15;
    int countClick = 0;
    std::optional<double> startTime;  // clock reading at the first press
    bool clickPhase = false;
    bool finished = false;
    std::optional<double> time;  // seconds of the finished run

protected:
    void step() override;

private:
    void endRun();
    void showPen();
    void showBest();
    eng::Subscription rackTap_;
};

}  // namespace game
