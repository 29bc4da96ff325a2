#include "RasterWorker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace eng {

RasterWorker::Steps RasterWorker::once(Job job) {
    return [job = std::move(job)](Raster& r) {
        r = job();
        return true;
    };
}

namespace {

// Without threads, takeDone runs steps of jobs for about this long per call, at least one.
constexpr std::chrono::milliseconds kSlice{3};
// A hurried job of at most this fraction of the budget starts past the budget, up to
// this many budgets.
constexpr std::size_t kSmallHurried = 8;
constexpr std::size_t kPastBudget = 3;

class RasterPool : public RasterWorker {
public:
    RasterPool(int threads, std::size_t budget) : budget_(budget) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
    }

    ~RasterPool() override {
        {
            std::lock_guard lock(m_);
            quit_ = true;
            queue_.clear();
            letGo_.clear();
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }

    std::uint64_t submit(Steps steps, std::size_t bytes) override {
        std::lock_guard lock(m_);
        std::uint64_t ticket = ++next_;
        queue_.push_back({ticket, std::move(steps), bytes, {}, false, false});
        cv_.notify_one();
        return ticket;
    }

    std::vector<Done> takeDone() override {
        if (threads_.empty()) {
            // One step at a time, the job begun first carried on first.
            auto until = std::chrono::steady_clock::now() + kSlice;
            do {
                std::lock_guard lock(m_);
                if (queue_.empty() || (!queue_.front().started && !startsNext())) break;
                Queued& q = queue_.front();
                if (!q.started) {
                    q.started = true;
                    runningBytes_ += q.bytes;
                }
                if (!q.steps(q.raster)) continue;
                Queued done = std::move(q);
                queue_.pop_front();
                finished(done);
            } while (std::chrono::steady_clock::now() < until);
        }
        std::lock_guard lock(m_);
        doneBytes_ = 0;
        return std::exchange(done_, {});
    }

    Raster wait(std::uint64_t ticket) override {
        std::unique_lock lock(m_);
        auto queued = std::find_if(queue_.begin(), queue_.end(), [ticket](const Queued& q) { return q.ticket == ticket; });
        if (queued != queue_.end()) {
            Queued q = std::move(*queued);
            queue_.erase(queued);
            if (q.started) runningBytes_ -= q.bytes;
            lock.unlock();
            while (!q.steps(q.raster)) {
            }
            return std::move(q.raster);
        }
        doneCv_.wait(lock, [&] { return !running_.count(ticket); });
        auto done = std::find_if(done_.begin(), done_.end(), [ticket](const Done& d) { return d.first == ticket; });
        if (done == done_.end()) return {};
        Raster r = std::move(done->second);
        doneBytes_ -= bytesOf(r);
        done_.erase(done);
        return r;
    }

    void held(std::size_t bytes) override {
        bool less;
        {
            std::lock_guard lock(m_);
            less = bytes < held_;
            held_ = bytes;
        }
        if (less) cv_.notify_all();
    }

    void letGo(std::function<void()> f) override {
        if (threads_.empty()) return f();
        {
            std::lock_guard lock(m_);
            letGo_.push_back(std::move(f));
        }
        cv_.notify_one();
    }

    void hurry(std::uint64_t ticket) override {
        std::lock_guard lock(m_);
        auto it = std::find_if(queue_.begin(), queue_.end(), [ticket](const Queued& q) { return q.ticket == ticket; });
        if (it == queue_.end() || it->hurried || it->started) return;
        Queued q = std::move(*it);
        queue_.erase(it);
        q.hurried = true;
        auto at = std::find_if(queue_.begin(), queue_.end(), [](const Queued& o) { return !o.hurried && !o.started; });
        queue_.insert(at, std::move(q));
    }

    void cancel(std::uint64_t ticket) override {
        std::lock_guard lock(m_);
        std::erase_if(queue_, [this, ticket](const Queued& q) {
            if (q.ticket != ticket) return false;
            if (q.started) runningBytes_ -= q.bytes;
            return true;
        });
        std::erase_if(done_, [this, ticket](const Done& d) {
            if (d.first != ticket) return false;
            doneBytes_ -= bytesOf(d.second);
            return true;
        });
        if (running_.count(ticket)) cancelled_.insert(ticket);
    }

private:
    struct Queued {
        std::uint64_t ticket;
        Steps steps;
        std::size_t bytes;
        Raster raster;  // as far as its steps have made it
        bool started = false;  // by takeDone, without threads
        bool hurried = false;
    };

    static std::size_t bytesOf(const Raster& r) { return r.pixels.size() * sizeof(std::uint32_t); }

    // Whether the first queued job may start now (under the lock): within the budget, or
    // past it when small and hurried. That one would otherwise be made by the frame that
    // waits for it, at the same cost in memory, while a large raster going up a band a
    // frame holds the budget for as many frames.
    bool startsNext() const {
        if (queue_.empty()) return false;
        const std::size_t used = held_ + runningBytes_ + doneBytes_;
        const Queued& first = queue_.front();
        if (used == 0 || (used <= budget_ && first.bytes <= budget_ - used)) return true;
        return first.hurried && first.bytes <= budget_ / kSmallHurried && used / kPastBudget <= budget_;
    }

    // A job whose last step is done (under the lock): its raster is taken next, unless
    // it was cancelled meanwhile.
    void finished(Queued& q) {
        runningBytes_ -= q.bytes;
        if (cancelled_.erase(q.ticket)) return;
        doneBytes_ += bytesOf(q.raster);
        done_.emplace_back(q.ticket, std::move(q.raster));
    }

    void run() {
        std::unique_lock lock(m_);
        while (true) {
            cv_.wait(lock, [this] { return quit_ || !letGo_.empty() || startsNext(); });
            if (quit_) return;
            if (!letGo_.empty()) {
                auto f = std::move(letGo_.front());
                letGo_.pop_front();
                lock.unlock();
                f();
                f = nullptr;
                lock.lock();
                continue;
            }
            runFront(lock);
        }
    }

    // Runs the first queued job, all its steps, with the lock let go meanwhile.
    void runFront(std::unique_lock<std::mutex>& lock) {
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        running_.insert(q.ticket);
        runningBytes_ += q.bytes;
        lock.unlock();
        while (!q.steps(q.raster)) {
        }
        q.steps = nullptr;  // what it holds goes here, not under the lock
        lock.lock();
        running_.erase(q.ticket);
        finished(q);
        doneCv_.notify_all();
        // A job that fits now that this one's estimate became its real size.
        cv_.notify_one();
    }

    std::mutex m_;
    std::condition_variable cv_, doneCv_;
    std::deque<Queued> queue_;
    std::deque<std::function<void()>> letGo_;  // run first, outside the budget
    std::set<std::uint64_t> running_, cancelled_;
    std::vector<Done> done_;
    std::uint64_t next_ = 0;
    bool quit_ = false;
    const std::size_t budget_;
    std::size_t held_ = 0, runningBytes_ = 0, doneBytes_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace

std::unique_ptr<RasterWorker> makeRasterPool(int threads, std::size_t budget) {
    return std::make_unique<RasterPool>(std::max(0, threads), budget);
}

}  // namespace eng
