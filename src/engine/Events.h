#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Geometry.h"

namespace eng {

class DisplayObject;

enum class EventType {
    TouchBegin,   // a touch went down on the object (bubbles)
    TouchEnd,     // a touch went up on the object (bubbles)
    TouchRollOut, // a touch that began on the object left it (bubbles)
    Tap,          // down and up on the same object (bubbles)
    Added,        // the object reached the stage
    Removed,      // the object is about to leave the stage
    FocusIn,
    FocusOut,
    Change,       // an editable text field's text changed
};

struct Event {
    Event(EventType t, DisplayObject* tgt) : type(t), target(tgt) {}
    EventType type;
    DisplayObject* target = nullptr;         // where it happened
    DisplayObject* currentTarget = nullptr;  // whose listener runs
    int touchId = 0;
    Point stage;  // stage (device pixel) coordinates
    bool stopped = false;
};

using Listener = std::function<void(Event&)>;

// Owns a registration and cancels it when dropped, so screens cannot leak listeners.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        if (cancel_) {
            auto c = std::move(cancel_);
            cancel_ = nullptr;
            c();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// Ordered list of callbacks that tolerates changes while it is being walked.
template <typename... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    [[nodiscard]] Subscription connect(Fn fn) {
        auto id = ++next_;
        slots_->push_back({id, std::make_shared<Fn>(std::move(fn))});
        std::weak_ptr<std::vector<Slot>> weak = slots_;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                for (auto& slot : *s)
                    if (slot.id == id) slot.fn.reset();
        });
    }
    void emit(Args... args) {
        auto keep = slots_;
        size_t n = keep->size();
        for (size_t i = 0; i < n && i < keep->size(); ++i) {
            auto fn = (*keep)[i].fn;
            if (fn) (*fn)(args...);
        }
        std::erase_if(*keep, [](const Slot& s) { return !s.fn; });
    }
    bool empty() const {
        for (auto& s : *slots_)
            if (s.fn) return false;
        return true;
    }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<Fn> fn;
    };
    std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
    std::uint64_t next_ = 0;
};

}  // namespace eng
