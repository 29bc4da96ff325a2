#pragma once

#include <functional>
#include <string>

#include "rules/Exchange.h"
#include "rules/Rounds.h"

namespace rules {

// A whole best-of-three match on the exchange rules, stepped one display frame (1/60 s)
// at a time, as the online service runs it. Player 0 is the first player (left),
// player 1 the second. The intro and finish pauses stand for the time the devices
// spend on their round intro and knock-out sequence; presses made then change nothing.
class Match {
public:
    enum class Phase { Intro, Fight, Finish, Over };

    struct Timing {
        int firstIntroFrames = 264;  // opponent shown, screen change, the art's intro, the count-in
        int introFrames = 144;       // the count-in of a later round
        int finishFrames = 240;      // knock-out to the next round's intro
    };

    // `random` gives uniform draws in [0, 1) for the hold counters.
    Match(Timing timing, std::function<double()> random);

    void press(int player);
    void release(int player);
    // One frame: the phase clock, then in a fight the hold counters, the strength
    // rules, the pin damage and the knock-out test.
    void step();
    // The player has left: it is knocked out at the start of every round still to
    // play, so the other device sees the match run to its end.
    void forfeit(int player);

    // "n", "l" (first attacks), "r" (second attacks), "L" (first pins), "R" (second pins).
    std::string letter() const;
    // Health as the wire carries it: rounded up, so a side is knocked out exactly when
    // its value is 0 or less.
    int health(int player) const;
    int strength(int player) const;
    int roundsWon(int player) const { return player == 0 ? cantLeft_ : cantRight_; }
    // -1 while the match runs.
    int winner() const;
    Phase phase() const { return phase_; }
    const Exchange& exchange() const { return ex_; }
    // Counts the changes of the pair, health or phase a peer should hear about at once.
    unsigned long revision() const { return revision_; }

private:
    void startRound();
    void hurt(bool leftSide);

    Timing timing_;
    std::function<double()> random_;
    Exchange ex_;
    Phase phase_ = Phase::Intro;
    int phaseFrames_ = 0;
    double healthLeft_ = Rounds::HEALTH_START, healthRight_ = Rounds::HEALTH_START;
    double fuerzaLeft_ = Exchange::MAX_FUERZA, fuerzaRight_ = Exchange::MAX_FUERZA;
    int cantLeft_ = 0, cantRight_ = 0;
    int forfeited_ = -1;
    unsigned long revision_ = 0;
};

}  // namespace rules
