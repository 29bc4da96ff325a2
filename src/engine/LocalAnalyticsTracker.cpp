/*
 * Turns analytics hits into JSON lines and appends them to a size-limited log. send() queues a hit
 * under mutex_ and wakes run(), which takes the whole queue and passes it to write(); without a
 * worker thread, send() calls write() itself. From there append() does the disk work, ensureOpen()
 * opens the log when needed, and rotate() shifts full logs along. mutex_ guards the queue, the
 * counters and the stop flag, while the file state needs no lock because just one thread uses it,
 * the destructor touching it after the join.
 */
#include "LocalAnalyticsTracker.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "WorkerThreads.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// UTC with milliseconds. strftime has no field for fractions, so they are added behind its text:
// 1700000000123 ms gives "2023-11-14T22:13:20" and then ".123Z".
std::string isoTime(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms % 1000));
    return buf;
}

// The first fault of a log: a line that is not a JSON object, or a last line cut short.
// A log that cannot be read is not judged here: opening it to write tells.
std::string firstFault(const std::string& path) {
    std::string content, error;
    if (DataFile::read(path, content, error) != DataFile::Read::Done || content.empty()) return "";
    // This also keeps the loop below sound: with a newline at the very end, each find() succeeds
    // and `end` is never npos.
    if (content.back() != '\n') return "its last line is cut short";
    size_t start = 0, number = 1;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        // The last argument turns exceptions off, so bad text comes back as a discarded value. An
        // empty line is discarded too and counts as a fault.
        auto parsed = nlohmann::json::parse(content.begin() + static_cast<std::ptrdiff_t>(start),
                                            content.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) return "line " + std::to_string(number) + " is not a record";
        start = end + 1;
        ++number;
    }
    return "";
}

}  // namespace

// Where there are no worker threads thread_ stays unjoinable, which is what send() tests to choose
// its path.
LocalAnalyticsTracker::LocalAnalyticsTracker(Options options) : options_(std::move(options)) {
    if (kWorkerThreads) thread_ = std::thread([this] { run(); });
}

// The flag is set under the mutex so that the writer cannot miss it between testing its condition
// and going to sleep. The file is closed after the join, since the writer may still be emptying
// the queue into it.
LocalAnalyticsTracker::~LocalAnalyticsTracker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (out_) std::fclose(out_);
}

void LocalAnalyticsTracker::send(AnalyticsHit hit) {
    if (!thread_.joinable()) {
        // No writer thread: written at once.
        write({hit});
        // Both counters rise together, so a flush() in this mode finds nothing to wait for.
        std::lock_guard<std::mutex> lock(mutex_);
        ++sent_;
        ++done_;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(hit));
        ++sent_;
    }
    wake_.notify_one();
}

void LocalAnalyticsTracker::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target is fixed at entry, so hits sent by others during the wait do not prolong it. With
    // sent_ at 12 and done_ at 9, it returns once done_ reaches 12.
    const auto target = sent_;
    written_.wait(lock, [&] { return done_ >= target; });
}

std::string LocalAnalyticsTracker::line(const AnalyticsHit& hit, const std::string& trackingId) {
    nlohmann::json j = {{"time", isoTime(hit.time)}, {"trackingId", trackingId}};
    if (hit.kind == AnalyticsHit::Kind::ScreenView) {
        j["screenView"] = hit.screen;
    } else {
        // Whole values stay whole numbers, as the game gives them.
        bool whole = std::isfinite(hit.value) && hit.value == std::floor(hit.value) && std::abs(hit.value) < 1e15;
        j["event"] = {{"category", hit.category},
                      {"action", hit.action},
                      {"label", hit.label},
                      {"value", whole ? nlohmann::json(static_cast<std::int64_t>(hit.value)) : nlohmann::json(hit.value)}};
    }
    // No indent keeps the record on one line, as newlines inside strings are escaped; firstFault()
    // depends on that. Invalid UTF-8 is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LocalAnalyticsTracker::file(int n) const {
    fs::path dir = options_.dir;
    return (dir / (n == 0 ? std::string(FILE_NAME) : "analytics." + std::to_string(n) + ".jsonl")).string();
}

void LocalAnalyticsTracker::run() {
    std::vector<AnalyticsHit> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            // Stopping counts only once the queue is empty, so hits queued before the destructor
            // ran are still written.
            if (queue_.empty() && stop_) return;
            // The swap empties the queue in one short step, and the disk work follows outside the
            // lock, so send() is not held up by it.
            batch.swap(queue_);
        }
        write(batch);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted whether the lines were written or lost; otherwise flush() would wait forever
            // after a failed write.
            done_ += batch.size();
        }
        written_.notify_all();
        batch.clear();
    }
}

// Gathers lines in `pending` so that a batch normally costs one write. If the log cannot be opened
// or written, the rest of the batch is dropped.
void LocalAnalyticsTracker::write(const std::vector<AnalyticsHit>& batch) {
    if (!ensureOpen()) return;
    std::string pending;
    for (auto& hit : batch) {
        std::string text = line(hit, options_.trackingId) + "\n";
        // Rotates before the limit is passed. With maxBytes 262144, size_ 262000, 100 bytes
        // pending and a line of 60, the sum is 262160: the 100 bytes go to the old log and the
        // line opens the new one. The first test lets an empty log take a line longer than the
        // limit, instead of rotating an empty file.
        if (size_ + pending.size() > 0 && size_ + pending.size() + text.size() > options_.maxBytes) {
            if (!append(pending)) return;
            pending.clear();
            if (out_) rotate();
        }
        pending += text;
    }
    append(pending);
}

bool LocalAnalyticsTracker::append(const std::string& text) {
    if (text.empty()) return true;
    // Needed although write() has already opened the log, because rotate() closes it between two
    // appends.
    if (!ensureOpen()) return false;
    if (std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0) {
        // size_ grows only after a complete write, so it marks the end of the last whole line, the
        // point to cut back to after a failure. Clearing toldLoss_ lets a later failure be
        // reported anew.
        size_ += text.size();
        toldLoss_ = false;
        return true;
    }
    // A full disk may have taken part of the lines: cut them off again, so the log
    // holds whole lines only, and open it afresh at the next hit.
    const std::string why = std::strerror(errno);
    // If the cut fails, a partial line may remain, so clearing checked_ makes the next
    // ensureOpen() examine the log again.
    if (::ftruncate(fileno(out_), static_cast<off_t>(size_)) != 0) checked_ = false;
    std::fclose(out_);
    out_ = nullptr;
    lose("cannot write " + file(0) + " (" + why + ")");
    return false;
}

bool LocalAnalyticsTracker::ensureOpen() {
    if (out_) return true;
    std::error_code ec;
    fs::create_directories(options_.dir, ec);
    // Done before fopen, because a damaged log may be moved away, and the name must then lead to a
    // fresh file.
    if (!checked_) {
        checked_ = true;
        keepAsideIfDamaged();
    }
    out_ = std::fopen(file(0).c_str(), "ab");
    if (!out_) {
        lose("cannot open " + file(0) + " (" + std::strerror(errno) + ")");
        return false;
    }
    // Unbuffered: a write that fails leaves nothing behind to be written at close.
    std::setvbuf(out_, nullptr, _IONBF, 0);
    // The log may hold lines from an earlier run, and these count towards maxBytes.
    size_ = fs::file_size(file(0), ec);
    if (ec) size_ = 0;
    return true;
}

void LocalAnalyticsTracker::keepAsideIfDamaged() {
    std::error_code ec;
    const std::string path = file(0);
    if (!fs::exists(path, ec)) return;
    std::string fault = firstFault(path);
    if (fault.empty()) return;
    std::string kept = DataFile::keepAside(path);
    if (kept.empty())
        std::fprintf(stderr, "analytics: %s is damaged (%s) and cannot be moved aside; writing after it\n",
                     path.c_str(), fault.c_str());
    else
        std::fprintf(stderr, "analytics: %s is damaged (%s); kept as %s, starting a fresh log\n", path.c_str(),
                     fault.c_str(), kept.c_str());
}

void LocalAnalyticsTracker::rotate() {
    std::fclose(out_);
    out_ = nullptr;
    std::error_code ec;
    fs::remove(file(options_.keepFiles), ec);
    // Goes from the oldest down so that each target name is free. With keepFiles 4, number 4 is
    // deleted, then 3 becomes 4, 2 becomes 3, 1 becomes 2 and the current log becomes 1. With 0
    // nothing is shifted and the current log is simply deleted.
    for (int n = options_.keepFiles - 1; n >= 0; --n)
        if (fs::exists(file(n), ec)) fs::rename(file(n), file(n + 1), ec);
    if (options_.keepFiles <= 0) fs::remove(file(0), ec);
    size_ = 0;
}

void LocalAnalyticsTracker::lose(const std::string& why) {
    if (toldLoss_) return;
    toldLoss_ = true;
    std::fprintf(stderr, "analytics: %s; analytics lines are lost until it can be written again\n", why.c_str());
}

}  // namespace eng
