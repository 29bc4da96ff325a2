#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace server {

// What a connection has still to write, one message at a time. A peer that does not
// read makes it grow: past its bounds, or with a write that has not finished in time,
// the peer is not keeping up and is to be dropped.
class Outbox {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t messages = 256;
        std::size_t bytes = 64 * 1024;
        Clock::duration write = std::chrono::seconds(10);
    };

    explicit Outbox(Limits limits) : limits_(limits) {}

    // A message shared by its receivers, as a room packs it.
    using Shared = std::shared_ptr<const std::string>;

    // False, keeping nothing, when the message would pass the bounds.
    bool push(Shared message) {
        if (queue_.size() + 1 > limits_.messages || bytes_ + message->size() > limits_.bytes) return false;
        bytes_ += message->size();
        queue_.push_back(std::move(message));
        return true;
    }
    bool push(std::string message) { return push(std::make_shared<const std::string>(std::move(message))); }
    bool empty() const { return queue_.empty(); }
    const std::string& front() const { return *queue_.front(); }
    // The front message has been written.
    void pop() {
        bytes_ -= queue_.front()->size();
        queue_.pop_front();
    }
    void clear() {
        queue_.clear();
        bytes_ = 0;
    }
    // A write of the front message starts, or none is under way.
    void writing(Clock::time_point now) { writeStarted_ = now; }
    void idle() { writeStarted_.reset(); }
    // Whether a write under way has taken longer than the limit.
    bool stalled(Clock::time_point now) const { return writeStarted_ && now - *writeStarted_ > limits_.write; }

private:
    Limits limits_;
    std::deque<Shared> queue_;
    std::size_t bytes_ = 0;
    std::optional<Clock::time_point> writeStarted_;
};

}  // namespace server
