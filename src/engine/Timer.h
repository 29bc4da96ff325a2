#pragma once

#include <functional>
#include <memory>

namespace eng {

// One-shot (repeat 1) or repeating (repeat 0: for ever) timer on the game clock whose
// period may change while it runs. Runs on the display thread, checked once per frame.
// The running set only watches timers: owners hold the TimerPtr, and a timer whose last
// owner lets go stops with it. Only `after` keeps its own timer alive, so that a
// fire-and-forget call still fires.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> create(double delayMs, int repeatCount, std::function<void()> fn);
    // A one-shot timer started at once.
    static std::shared_ptr<Timer> after(double delayMs, std::function<void()> fn);

    void start();
    void stop();
    void reset();  // stops and forgets the count
    bool running() const { return running_; }
    double delay() const { return delayMs_; }
    void setDelay(double ms);
    int currentCount() const { return count_; }

    // Fires every due timer; called once per frame by the application loop.
    static void updateAll();
    static void clearAll();
    ~Timer();

private:
    Timer() = default;
    double delayMs_ = 0, nextMs_ = 0;
    int repeat_ = 1, count_ = 0;
    bool running_ = false;
    std::function<void()> fn_;
};

using TimerPtr = std::shared_ptr<Timer>;

}  // namespace eng
