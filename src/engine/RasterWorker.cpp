#include "RasterWorker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace eng {

namespace {

// Without threads, takeDone runs jobs for about this long per call, at least one.
constexpr std::chrono::milliseconds kSlice{3};

class RasterPool : public RasterWorker {
public:
    explicit RasterPool(int threads) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
    }

    ~RasterPool() override {
        {
            std::lock_guard lock(m_);
            quit_ = true;
            queue_.clear();
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }

    std::uint64_t submit(Job job) override {
        std::lock_guard lock(m_);
        std::uint64_t ticket = ++next_;
        queue_.push_back({ticket, std::move(job)});
        cv_.notify_one();
        return ticket;
    }

    std::vector<Done> takeDone() override {
        if (threads_.empty()) {
            auto until = std::chrono::steady_clock::now() + kSlice;
            do {
                std::unique_lock lock(m_);
                if (queue_.empty() || held_) break;
                runFront(lock);
            } while (std::chrono::steady_clock::now() < until);
        }
        std::lock_guard lock(m_);
        return std::exchange(done_, {});
    }

    Raster wait(std::uint64_t ticket) override {
        std::unique_lock lock(m_);
        auto queued = std::find_if(queue_.begin(), queue_.end(), [ticket](const Queued& q) { return q.ticket == ticket; });
        if (queued != queue_.end()) {
            Job job = std::move(queued->job);
            queue_.erase(queued);
            lock.unlock();
            return job();
        }
        doneCv_.wait(lock, [&] { return !running_.count(ticket); });
        auto done = std::find_if(done_.begin(), done_.end(), [ticket](const Done& d) { return d.first == ticket; });
        if (done == done_.end()) return {};
        Raster r = std::move(done->second);
        done_.erase(done);
        return r;
    }

    void hold(bool held) override {
        {
            std::lock_guard lock(m_);
            if (held_ == held) return;
            held_ = held;
        }
        if (!held) cv_.notify_all();
    }

    void cancel(std::uint64_t ticket) override {
        std::lock_guard lock(m_);
        std::erase_if(queue_, [ticket](const Queued& q) { return q.ticket == ticket; });
        std::erase_if(done_, [ticket](const Done& d) { return d.first == ticket; });
        if (running_.count(ticket)) cancelled_.insert(ticket);
    }

private:
    struct Queued {
        std::uint64_t ticket;
        Job job;
    };

    void run() {
        std::unique_lock lock(m_);
        while (true) {
            cv_.wait(lock, [this] { return quit_ || (!held_ && !queue_.empty()); });
            if (quit_) return;
            runFront(lock);
        }
    }

    // Runs the first queued job with the lock let go meanwhile.
    void runFront(std::unique_lock<std::mutex>& lock) {
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        running_.insert(q.ticket);
        lock.unlock();
        Raster r = q.job();
        q.job = nullptr;  // what it holds goes here, not under the lock
        lock.lock();
        running_.erase(q.ticket);
        if (!cancelled_.erase(q.ticket)) done_.emplace_back(q.ticket, std::move(r));
        doneCv_.notify_all();
    }

    std::mutex m_;
    std::condition_variable cv_, doneCv_;
    std::deque<Queued> queue_;
    std::set<std::uint64_t> running_, cancelled_;
    std::vector<Done> done_;
    std::uint64_t next_ = 0;
    bool quit_ = false;
    bool held_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

std::unique_ptr<RasterWorker> makeRasterPool(int threads) { return std::make_unique<RasterPool>(std::max(0, threads)); }

}  // namespace eng
