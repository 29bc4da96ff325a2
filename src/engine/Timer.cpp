#include "Timer.h"

#include <algorithm>
#include <vector>

#include "Clock.h"

namespace eng {

namespace {

struct Entry {
    Timer* raw;  // to find the entry again from the destructor, when `ref` has expired
    std::weak_ptr<Timer> ref;
};

std::vector<Entry> registry;  // the running timers
std::vector<TimerPtr> selfKept;  // fire-and-forget timers from `after`

struct Due {
    double at;
    std::weak_ptr<Timer> ref;
};
std::vector<Due> dueScratch;  // reused so that a quiet frame allocates nothing
bool firing = false;

// The virtual clock's frame times carry rounding errors of a few ulps; a timer due on
// an exact frame boundary must not slip to the next frame.
constexpr double EPSILON_MS = 1e-6;

void unregister(const Timer* t) {
    std::erase_if(registry, [t](const Entry& e) { return e.raw == t; });
}

TimerPtr releaseSelfKept(const Timer* t) {
    auto it = std::find_if(selfKept.begin(), selfKept.end(),
                           [t](const TimerPtr& p) { return p.get() == t; });
    if (it == selfKept.end()) return nullptr;
    TimerPtr keep = std::move(*it);
    selfKept.erase(it);
    return keep;
}

}  // namespace

TimerPtr Timer::create(double delayMs, int repeatCount, std::function<void()> fn) {
    struct Made : Timer {};
    TimerPtr t = std::make_shared<Made>();
    t->delayMs_ = delayMs;
    t->repeat_ = std::max(0, repeatCount);
    t->fn_ = std::move(fn);
    return t;
}

TimerPtr Timer::after(double delayMs, std::function<void()> fn) {
    TimerPtr t = create(delayMs, 1, std::move(fn));
    t->start();
    selfKept.push_back(t);
    return t;
}

void Timer::start() {
    if (running_) return;
    // A timer that ran its full count starts a fresh one.
    if (repeat_ != 0 && count_ >= repeat_) count_ = 0;
    running_ = true;
    nextMs_ = Clock::now() + delayMs_;
    registry.push_back({this, weak_from_this()});
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    unregister(this);
    // May be the last owner: `this` must not be touched after this line.
    releaseSelfKept(this);
}

void Timer::reset() {
    count_ = 0;
    stop();
}

void Timer::setDelay(double ms) {
    if (running_) {
        double lastMs = nextMs_ - delayMs_;  // the last firing, or the start
        nextMs_ = lastMs + ms;
    }
    delayMs_ = ms;
}

void Timer::updateAll() {
    if (firing) return;
    double now = Clock::now();
    dueScratch.clear();
    for (auto& e : registry) {
        auto t = e.ref.lock();
        if (t && t->running_ && t->nextMs_ <= now + EPSILON_MS) dueScratch.push_back({t->nextMs_, e.ref});
    }
    if (dueScratch.empty()) return;
    std::stable_sort(dueScratch.begin(), dueScratch.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });
    // Callbacks may create, stop or drop timers: work on a private copy of the due list
    // and check each timer again just before it fires.
    std::vector<Due> due;
    due.swap(dueScratch);
    firing = true;
    for (auto& d : due) {
        TimerPtr t = d.ref.lock();
        if (!t || !t->running_ || t->nextMs_ > now + EPSILON_MS) continue;
        ++t->count_;
        TimerPtr kept;
        if (t->repeat_ != 0 && t->count_ >= t->repeat_) {
            t->running_ = false;
            unregister(t.get());
            kept = releaseSelfKept(t.get());
        } else {
            t->nextMs_ += t->delayMs_;
            // After a long stall, resume the rhythm instead of firing a burst.
            if (t->nextMs_ + t->delayMs_ <= now) t->nextMs_ = now + t->delayMs_;
        }
        if (t->fn_) t->fn_();
    }
    firing = false;
    due.clear();
    if (dueScratch.capacity() < due.capacity()) dueScratch.swap(due);
}

void Timer::clearAll() {
    for (auto& e : registry)
        if (auto t = e.ref.lock()) t->running_ = false;
    registry.clear();
    auto kept = std::move(selfKept);
    selfKept.clear();
}

Timer::~Timer() { unregister(this); }

}  // namespace eng
