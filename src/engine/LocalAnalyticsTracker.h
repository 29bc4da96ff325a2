#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AnalyticsTracker.h"

namespace eng {

// Analytics kept on the device: one JSON line per hit in DIR/analytics.jsonl, written
// by a thread of its own so that the display thread never waits for the disk. A log
// that would pass `maxBytes` is moved to analytics.1.jsonl (the older ones shift up,
// `keepFiles` of them are kept) and a new one is started. A damaged log found at start
// is kept aside and a fresh one started; a log that cannot be written loses its lines,
// said once on standard error, and is tried again at the next hit.
class LocalAnalyticsTracker : public AnalyticsTracker {
public:
    struct Options {
        std::string dir, trackingId;
        std::uintmax_t maxBytes = 256 * 1024;
        int keepFiles = 4;
    };
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit LocalAnalyticsTracker(Options options);
    // Writes what is queued, then stops the writer.
    ~LocalAnalyticsTracker() override;
    LocalAnalyticsTracker(const LocalAnalyticsTracker&) = delete;
    LocalAnalyticsTracker& operator=(const LocalAnalyticsTracker&) = delete;

    void send(AnalyticsHit hit) override;
    // Waits until every hit sent so far has been written or lost.
    void flush();

    // The line written for a hit, without its newline.
    static std::string line(const AnalyticsHit& hit, const std::string& trackingId);
    // The log's n-th file: 0 is the current one, 1 the newest rotated one.
    std::string file(int n) const;

private:
    void run();
    void write(const std::vector<AnalyticsHit>& batch);
    // Appends whole lines; false, said once while it fails, when they are lost.
    bool append(const std::string& text);
    bool ensureOpen();
    void keepAsideIfDamaged();
    void rotate();
    void lose(const std::string& why);

    const Options options_;
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<AnalyticsHit> queue_;
    std::uint64_t sent_ = 0, done_ = 0;
    bool stop_ = false;

    // The writer's own state.
    std::FILE* out_ = nullptr;
    std::uintmax_t size_ = 0;
    bool checked_ = false, toldLoss_ = false;

    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace eng
