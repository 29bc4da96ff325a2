/*
 * Holds the pointers and the timed schedule shared by the match states. init() sets the start
 * time, and update() runs at most one due action per call.
 */
#include "game/levels/states/State.h"

#include <algorithm>

#include "engine/Clock.h"

namespace game {

void State::init(InputManager* input, Level* level) {
    _startTime = eng::Clock::now();
    _input = input;
    _level = level;
}

void State::update() { checkTimerActions(); }

void State::addTimerAction(double timeMs, std::function<void()> fn) {
    _timerActions.push_back({timeMs, std::move(fn)});
    // Sorted by time whatever the order of adding: 100, 300, 200 becomes 100, 200, 300. Equal
    // times keep their order, which needs the stable sort.
    std::stable_sort(_timerActions.begin(), _timerActions.end(),
                     [](const TimerAction& a, const TimerAction& b) { return a.time < b.time; });
}

void State::checkTimerActions() {
    if (_timerActions.empty()) return;
    if (eng::Clock::now() - _startTime > _timerActions.front().time) {
        // Taken out first: the action may add to the schedule or end this state.
        auto fn = std::move(_timerActions.front().fn);
        _timerActions.erase(_timerActions.begin());
        if (fn) fn();
    }
}

void State::gotoLabel(const eng::MovieClipPtr& clip, const std::string& label) {
    // A clip already under the label plays on instead of starting over.
    if (!clip || clip->currentLabel() == label || !clip->hasLabel(label)) return;
    clip->gotoAndPlay(label);
}

}  // namespace game
