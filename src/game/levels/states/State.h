#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/MovieClip.h"

namespace game {

class InputManager;
class Level;

// Base of the three match states: a schedule of timed actions on the millisecond
// clock, counted from _startTime. The match owns its states; they point back at it.
class State {
public:
    struct TimerAction {
        double time = 0;  // ms after _startTime
        std::function<void()> fn;  // the operation, with its argument bound
    };

    State() = default;
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void init(InputManager* input, Level* level);
    virtual void update();
    virtual void destroy() {}
    // The class name, as the harness reports the running state.
    virtual const char* className() const { return "State"; }

    void addTimerAction(double timeMs, std::function<void()> fn);
    // Runs the first entry once its time has passed; at most one per call.
    void checkTimerActions();
    // Plays `label` unless the clip is missing, stands under it already, or lacks it.
    static void gotoLabel(const eng::MovieClipPtr& clip, const std::string& label);

    InputManager* _input = nullptr;
    Level* _level = nullptr;
    double _startTime = 0;
    bool allowPause = true;
    std::vector<TimerAction> _timerActions;
};

}  // namespace game
