/*
 * Moves numeric properties of display objects along easing curves from a start to an end value.
 * Tween::to puts a tween in `running`; updateAll swaps that list into a local batch, steps each
 * live tween to the clock's time, runs completion hooks, then merges the survivors with tweens
 * created meanwhile. kill marks a tween done and lets go of its target, and the entry itself is
 * dropped at a later merge, so callbacks may create or kill tweens while the batch is walked.
 */
#include "Tween.h"

#include <algorithm>
#include <cmath>

#include "Clock.h"

namespace eng {

namespace ease {

namespace {
constexpr double BACK = 1.70158;
}

double linear(double t) { return t; }

double quintOut(double t) {
    double u = t - 1;
    return u * u * u * u * u + 1;
}

double quartIn(double t) { return t * t * t * t; }

// Overshoots before it settles: the peak is about 1.1 near t = 0.58.
double backOut(double t) {
    double u = t - 1;
    return u * u * ((BACK + 1) * u + BACK) + 1;
}

double backInOut(double t) {
    constexpr double s = BACK * 1.525;
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

double expoInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
    return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
}

double elasticOut(double t, double durationS, double change, double period, double amplitude) {
    if (t <= 0) return 0;
    if (t >= 1 || change == 0 || durationS <= 0) return 1;
    double p = period > 0 ? period : 0.3 * durationS;
    double a = amplitude, s;
    // With an amplitude smaller than the change, asin below would get an argument beyond 1, so the
    // change itself and a quarter period are used instead.
    if (a == 0 || a < std::abs(change)) {
        a = change;
        s = p / 4;
    } else {
        s = p / (2 * M_PI) * std::asin(change / a);
    }
    // Normalised by the change so that 1 is the end value.
    return a / change * std::pow(2.0, -10 * t) * std::sin((t * durationS - s) * (2 * M_PI) / p) + 1;
}

}  // namespace ease

namespace {

std::vector<TweenPtr> running;
// The tweens being advanced by the current updateAll; new tweens go to `running` and
// wait for the next update.
std::vector<TweenPtr>* walking = nullptr;

double curve(const Tween::Options& o, double t, double durS, double change) {
    switch (o.ease) {
        case Ease::QuintOut: return ease::quintOut(t);
        case Ease::QuartIn: return ease::quartIn(t);
        case Ease::ElasticOut:
            return ease::elasticOut(t, durS, change, o.elasticPeriod, o.elasticAmplitude);
        case Ease::BackOut: return ease::backOut(t);
        case Ease::BackInOut: return ease::backInOut(t);
        case Ease::ExpoInOut: return ease::expoInOut(t);
        case Ease::Linear: return ease::linear(t);
    }
    return t;
}

template <typename Fn>
void forEachRegistered(Fn fn) {
    for (auto& tw : running) fn(*tw);
    if (walking)
        for (auto& tw : *walking) fn(*tw);
}

}  // namespace

TweenPtr Tween::to(DisplayObjectPtr target, double seconds, std::vector<TweenProp> props, Options opts) {
    auto tw = std::make_shared<Tween>();
    if (!target) {
        tw->done_ = true;
        return tw;
    }
    tw->target_ = std::move(target);
    tw->props_ = std::move(props);
    tw->opts_ = std::move(opts);
    tw->durMs_ = std::max(0.0, seconds) * 1000.0;
    tw->startMs_ = Clock::now() + std::max(0.0, tw->opts_.delay) * 1000.0;
    // Without a delay the start values are read now, so a caller must place the target before this
    // call. With a delay they are read by the first step after it has passed.
    if (tw->opts_.delay <= 0) {
        tw->started_ = true;
        for (auto& p : tw->props_) p.from = tw->target_->getProperty(p.name);
    }
    running.push_back(tw);
    return tw;
}

bool Tween::step(double nowMs) {
    if (!started_) {
        if (nowMs < startMs_) return false;
        started_ = true;
        for (auto& p : props_) p.from = target_->getProperty(p.name);
    }
    // Time counts from the planned start, not from the first step: 200 ms into a 500 ms tween t is
    // 0.4 at whatever frame rate. A zero duration finishes on its first step.
    double t = durMs_ > 0 ? std::clamp((nowMs - startMs_) / durMs_, 0.0, 1.0) : 1.0;
    for (auto& p : props_) {
        double change = p.to - p.from;
        // The last step writes the end value itself, free of rounding.
        double v = t >= 1 ? p.to : p.from + change * curve(opts_, t, durMs_ / 1000.0, change);
        target_->setProperty(p.name, v);
    }
    if (opts_.onUpdate) opts_.onUpdate();
    return t >= 1;
}

void Tween::kill() {
    if (done_) return;
    done_ = true;
    // Dropping the hooks and the target ends the tween's hold on them at once.
    target_.reset();
    opts_.onUpdate = nullptr;
    opts_.onComplete = nullptr;
}

void Tween::killTweensOf(const DisplayObject* target) {
    if (!target) return;
    forEachRegistered([&](Tween& tw) {
        if (!tw.done_ && tw.target_.get() == target) tw.kill();
    });
}

void Tween::updateAll() {
    if (walking) return;  // an onComplete calling back in would advance tweens twice
    double now = Clock::now();
    std::vector<TweenPtr> batch;
    batch.swap(running);
    walking = &batch;
    for (size_t i = 0; i < batch.size(); ++i) {
        TweenPtr tw = batch[i];  // a callback may clear everything
        if (tw->done_) continue;
        if (!tw->step(now) || tw->done_) continue;
        // Taken out first because kill clears the hooks. When it runs, the tween already counts as
        // finished.
        auto onComplete = std::move(tw->opts_.onComplete);
        DisplayObjectPtr keep = tw->target_;  // alive for its own completion
        tw->kill();
        if (onComplete) onComplete();
    }
    walking = nullptr;
    std::erase_if(batch, [](const TweenPtr& tw) { return tw->done_; });
    // Tweens created by callbacks during the walk join behind the survivors.
    batch.insert(batch.end(), running.begin(), running.end());
    running.swap(batch);
}

size_t Tween::runningCount() {
    size_t n = 0;
    forEachRegistered([&](Tween& tw) { n += tw.done_ ? 0 : 1; });
    return n;
}

void Tween::clearAll() {
    forEachRegistered([](Tween& tw) { tw.kill(); });
    running.clear();
}

}  // namespace eng
