#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DisplayObject.h"

namespace eng {

// Easing curves: f(t) for t in 0..1, f(0) = 0, f(1) = 1 (elastic and back overshoot).
namespace ease {
double linear(double t);
double quintOut(double t);  // the default
double quartIn(double t);
double backOut(double t);
double backInOut(double t);
double expoInOut(double t);
// Elastic ease-out with a period and an amplitude, both in the tween's own terms:
// `period` in seconds, `amplitude` in property units relative to `change`.
double elasticOut(double t, double durationS, double change, double period, double amplitude);
}  // namespace ease

enum class Ease { QuintOut, QuartIn, ElasticOut, BackOut, BackInOut, ExpoInOut, Linear };

struct TweenProp {
    std::string name;  // a DisplayObject property name (see getProperty)
    double to = 0;
    double from = 0;  // read when the tween starts
};

// Tweens numeric properties of one target over seconds of the game clock. The tween
// keeps its target alive until it ends.
class Tween {
public:
    struct Options {
        double delay = 0;  // seconds
        Ease ease = Ease::QuintOut;
        double elasticPeriod = 0;     // elastic only; 0: 0.3 x duration
        double elasticAmplitude = 0;  // elastic only; 0: the change itself
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    // Starts at once; returns the tween so that it can be killed.
    static std::shared_ptr<Tween> to(DisplayObjectPtr target, double seconds,
                                     std::vector<TweenProp> props, Options opts);
    static std::shared_ptr<Tween> to(DisplayObjectPtr target, double seconds,
                                     std::vector<TweenProp> props) {
        return to(std::move(target), seconds, std::move(props), Options{});
    }
    // Stops every tween of the target without completing it.
    static void killTweensOf(const DisplayObject* target);
    // Advances all tweens to the clock's current time; called once per frame.
    static void updateAll();
    static size_t runningCount();
    static void clearAll();

    void kill();
    bool finished() const { return done_; }
    const DisplayObjectPtr& target() const { return target_; }

private:
    bool step(double nowMs);
    DisplayObjectPtr target_;
    std::vector<TweenProp> props_;
    Options opts_;
    double startMs_ = 0, durMs_ = 0;
    bool started_ = false, done_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace eng
