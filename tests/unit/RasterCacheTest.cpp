#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/RasterCache.h"
#include "engine/RasterWorker.h"


namespace {

using eng::Raster;
using eng::RasterCache;
using eng::RasterWorker;
using Use = RasterCache::Use;

// Runs nothing until the test says so.
class FakeWorker : public RasterWorker {
public:
    std::uint64_t submit(Steps steps, std::size_t bytes) override {
        (void)bytes;
        queued[++next] = std::move(steps);
        return next;
    }
    std::vector<Done> takeDone() override { return std::exchange(done, {}); }
    Raster wait(std::uint64_t ticket) override {
        ++waits;
        auto steps = std::move(queued.at(ticket));
        queued.erase(ticket);
        return run(steps);
    }
    void cancel(std::uint64_t ticket) override {
        queued.erase(ticket);
        ++cancels;
    }
    void hurry(std::uint64_t ticket) override { hurried.push_back(ticket); }
    // Finishes every queued job.
    void finishAll() {
        for (auto& [ticket, steps] : queued) done.emplace_back(ticket, run(steps));
        queued.clear();
    }

    std::map<std::uint64_t, Steps> queued;
    std::vector<Done> done;
    std::vector<std::uint64_t> hurried;
    std::uint64_t next = 0;
    int waits = 0, cancels = 0;

private:
    static Raster run(Steps& steps) {
        Raster r;
        while (!steps(r)) {
        }
        return r;
    }
};

// A job that makes a raster at `scale`, telling which by its width.
RasterCache::MakeJob at(double scale, int tag = 0) {
    return [=] {
        return RasterWorker::once([=] {
            Raster r;
            r.scale = scale;
            r.mask.width = tag;
            return r;
        });
    };
}

class RasterCacheTest : public ::testing::Test {
protected:
    FakeWorker worker;
    RasterCache cache{worker, 1.5};
    const int shape = 0, other = 0;
    const void* key = &shape;
};

TEST_F(RasterCacheTest, ContentWithNoRasterIsMissingUntilItsRasterIsAwaited) {
    EXPECT_EQ(cache.ask(key, 0, 2, at(2, 7)), Use::Missing);
    EXPECT_EQ(worker.queued.size(), 1u);
    // Asked again before it is made: no second job.
    EXPECT_EQ(cache.ask(key, 0, 2, at(2)), Use::Missing);
    EXPECT_EQ(worker.queued.size(), 1u);
    Raster r;
    ASSERT_TRUE(cache.await(key, r));
    EXPECT_EQ(r.mask.width, 7);
    EXPECT_EQ(cache.ask(key, 0, 2, at(2)), Use::Shown);
    EXPECT_EQ(cache.ask(key, 0, 3, at(3)), Use::Shown);  // within the grow limit
    EXPECT_TRUE(worker.queued.empty());
    EXPECT_FALSE(cache.await(key, r));  // nothing being made
    EXPECT_EQ(cache.pending(), 0u);
}

// Drawn larger than its raster serves, or changed: the frame draws what it has until
// the worker's raster comes, and the next frame after it draws the new one.
TEST_F(RasterCacheTest, AFrameDrawsTheRasterItHasWhileABetterOneIsMade) {
    struct Case {
        const char* what;
        unsigned version;
        double want;
    };
    for (const Case& c : {Case{"drawn larger", 0, 3.5}, Case{"content changed", 1, 2}}) {
        SCOPED_TRACE(c.what);
        FakeWorker w;
        RasterCache rc(w, 1.5);
        rc.ask(key, 0, 2, at(2));
        w.finishAll();
        ASSERT_EQ(rc.collect().size(), 1u);
        EXPECT_EQ(rc.ask(key, c.version, c.want, at(c.want, 9)), Use::StandIn);
        EXPECT_EQ(rc.ask(key, c.version, c.want, at(c.want)), Use::StandIn);
        EXPECT_EQ(w.queued.size(), 1u);
        EXPECT_EQ(w.waits, 0);
        w.finishAll();
        auto ready = rc.collect();
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].key, key);
        EXPECT_EQ(ready[0].raster.mask.width, 9);
        EXPECT_EQ(rc.ask(key, c.version, c.want, at(c.want)), Use::Shown);
    }
}

// Content changing every frame (a counter) while its raster is being made: the one
// being made is let finish and shown, then the latest is asked for. A frame that must be
// exact (a screenshot) asks for the latest at once.
TEST_F(RasterCacheTest, ContentChangingWhileItsRasterIsMadeShowsLateButShows) {
    cache.ask(key, 0, 2, at(2, 1));
    worker.finishAll();
    cache.collect();
    EXPECT_EQ(cache.ask(key, 1, 2, at(2, 2)), Use::StandIn);
    EXPECT_EQ(cache.ask(key, 2, 2, at(2, 3)), Use::StandIn);
    EXPECT_EQ(worker.cancels, 0);
    worker.finishAll();
    auto ready = cache.collect();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].raster.mask.width, 2);
    EXPECT_EQ(cache.ask(key, 3, 2, at(2, 4)), Use::StandIn);
    EXPECT_EQ(cache.ask(key, 4, 2, at(2, 5), true), Use::StandIn);
    EXPECT_EQ(worker.cancels, 1);
    Raster r;
    ASSERT_TRUE(cache.await(key, r));
    EXPECT_EQ(r.mask.width, 5);
    EXPECT_EQ(cache.ask(key, 4, 2, at(2)), Use::Shown);
}

TEST_F(RasterCacheTest, ARasterComingServesAskingAtAnySizeItFits) {
    cache.ask(key, 0, 2, at(2));
    EXPECT_EQ(cache.ask(key, 0, 2.9, at(2.9)), Use::Missing);
    EXPECT_EQ(worker.queued.size(), 1u);
    // Beyond what it serves: the job is replaced, not added to.
    EXPECT_EQ(cache.ask(key, 0, 4, at(4, 4)), Use::Missing);
    EXPECT_EQ(worker.queued.size(), 1u);
    EXPECT_EQ(worker.cancels, 1);
    Raster r;
    ASSERT_TRUE(cache.await(key, r));
    EXPECT_EQ(r.mask.width, 4);
}

// A released raster (its texture let go) is missing again, and one being made for it
// when it went is never handed out.
TEST_F(RasterCacheTest, AForgottenKeyIsMissingAndItsRasterBeingMadeIsDropped) {
    cache.ask(key, 0, 2, at(2));
    cache.ask(&other, 0, 2, at(2));
    cache.forget(key);
    EXPECT_EQ(worker.cancels, 1);
    worker.done.emplace_back(1, Raster{});  // made before the cancel reached it
    worker.finishAll();
    auto ready = cache.collect();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].key, &other);
    EXPECT_EQ(cache.ask(key, 0, 2, at(2)), Use::Missing);
}

// Settled at a size well away from its raster: made again, drawn meanwhile.
TEST_F(RasterCacheTest, AStaleRasterIsDrawnUntilItsReplacementComes) {
    cache.ask(key, 0, 4, at(4));
    worker.finishAll();
    cache.collect();
    cache.markStale(key);
    EXPECT_EQ(cache.ask(key, 0, 1, at(1, 1)), Use::StandIn);
    worker.finishAll();
    ASSERT_EQ(cache.collect().size(), 1u);
    EXPECT_EQ(cache.ask(key, 0, 1, at(1)), Use::Shown);
    EXPECT_TRUE(worker.queued.empty());
}

// Large art with none to draw gets a coarse raster made at once; the one asked for is
// still made, and replaces it.
TEST_F(RasterCacheTest, ACoarseStandInIsDrawnUntilTheRasterAskedForComes) {
    EXPECT_EQ(cache.ask(key, 0, 4, at(4, 4)), Use::Missing);
    Raster coarse;
    coarse.scale = 1;
    cache.standIn(key, coarse);
    EXPECT_EQ(cache.ask(key, 0, 4, at(4)), Use::StandIn);
    EXPECT_EQ(worker.queued.size(), 1u);
    worker.finishAll();
    auto ready = cache.collect();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].raster.mask.width, 4);
    EXPECT_EQ(cache.ask(key, 0, 4, at(4)), Use::Shown);
}

TEST_F(RasterCacheTest, AUniformRasterServesAtEveryScale) {
    cache.ask(key, 0, 1, [] {
        return RasterWorker::once([] {
            Raster r;
            r.uniform = true;
            return r;
        });
    });
    worker.finishAll();
    cache.collect();
    EXPECT_EQ(cache.ask(key, 0, 100, at(100)), Use::Shown);
}

// Large still art is rastered only where it shows, with a margin: that raster serves
// while the part soon to show stays in it; once that leaves it the next part is asked
// for and the one it has is drawn meanwhile; once what shows leaves it, it is missing
// (drawn, it would leave part of the art out).
TEST_F(RasterCacheTest, ARasterOfPartOfTheArtServesWhileWhatShowsStaysInIt) {
    // A view of 100 x 100 units over the art, margins of 10 (soon) and 20 (made).
    auto region = [](double x, double y) {
        return RasterCache::Region{false, {x, y, 100, 100}, {x - 10, y - 10, 120, 120}, {x - 20, y - 20, 140, 140}};
    };
    EXPECT_EQ(cache.ask(key, 0, 1, at(1, 1), false, region(0, 0)), Use::Missing);
    worker.finishAll();
    cache.collect();
    struct Case {
        const char* what;
        double x;
        Use use;
        bool asks;
    };
    // Made of (-20, -20) to (120, 120).
    for (const Case& c : {Case{"the margin left to move in", 8, Use::Shown, false},
                          Case{"what is soon to show leaves it", 15, Use::Shown, true},
                          Case{"what shows leaves it", 25, Use::Missing, true}}) {
        SCOPED_TRACE(c.what);
        FakeWorker w;
        RasterCache rc(w, 1.5);
        rc.ask(key, 0, 1, at(1), false, region(0, 0));
        w.finishAll();
        rc.collect();
        EXPECT_EQ(rc.ask(key, 0, 1, at(1, 2), false, region(c.x, 0)), c.use);
        EXPECT_EQ(w.queued.size(), c.asks ? 1u : 0u);
        if (!c.asks) continue;
        // The one asked for is of the new part, and serves it once it comes.
        Raster r;
        ASSERT_TRUE(rc.await(key, r));
        EXPECT_EQ(r.mask.width, 2);
        EXPECT_EQ(rc.ask(key, 0, 1, at(1), false, region(c.x, 0)), Use::Shown);
        // The part it was made of, not the one first asked for: back at the start is
        // beyond it.
        EXPECT_EQ(rc.ask(key, 0, 1, at(1), false, region(c.x - 25, 0)), Use::Missing);
    }
}

// A raster of all of the art holds every part of it; one of a part never stands for all
// of it. A raster coming of a part that holds what will soon show is let finish.
TEST_F(RasterCacheTest, WholeAndPartRastersServeWhatTheyHold) {
    const RasterCache::Region part{false, {0, 0, 10, 10}, {-1, -1, 12, 12}, {-2, -2, 14, 14}};
    cache.ask(key, 0, 1, at(1, 1));
    worker.finishAll();
    cache.collect();
    EXPECT_EQ(cache.ask(key, 0, 1, at(1), false, part), Use::Shown);
    EXPECT_TRUE(worker.queued.empty());

    cache.ask(&other, 0, 1, at(1, 1), false, part);
    worker.finishAll();
    cache.collect();
    EXPECT_EQ(cache.ask(&other, 0, 1, at(1, 2)), Use::Missing);
    EXPECT_EQ(worker.queued.size(), 1u);
    // The part it has still serves the part, with all of it coming.
    EXPECT_EQ(cache.ask(&other, 0, 1, at(1, 3), false, part), Use::Shown);
    EXPECT_EQ(worker.queued.size(), 1u);
    EXPECT_EQ(worker.cancels, 0);
    // Art that moves asks for all of it; the part it has is drawn meanwhile while it holds
    // what shows, and not once it does not.
    {
        FakeWorker w;
        RasterCache rc(w, 1.5);
        rc.ask(key, 0, 1, at(1), false, part);
        w.finishAll();
        rc.collect();
        EXPECT_EQ(rc.ask(key, 0, 1, at(1, 5), false, {true, {1, 1, 9, 9}, {}, {}}), Use::Shown);
        EXPECT_EQ(w.queued.size(), 1u);
        EXPECT_EQ(rc.ask(key, 0, 1, at(1), false, {true, {4, 4, 9, 9}, {}, {}}), Use::Missing);
        EXPECT_EQ(w.cancels, 0);
        w.finishAll();
        ASSERT_EQ(rc.collect().size(), 1u);
        EXPECT_EQ(rc.ask(key, 0, 1, at(1), false, {true, {40, 40, 9, 9}, {}, {}}), Use::Shown);
        EXPECT_EQ(rc.ask(key, 0, 1, at(1), false, part), Use::Shown);
        EXPECT_TRUE(w.queued.empty());
    }
    // A part coming that holds what soon shows is let finish; one that does not is replaced.
    const RasterCache::Region moved{false, {5, 0, 10, 10}, {4, -1, 12, 12}, {3, -2, 14, 14}};
    FakeWorker w;
    RasterCache rc(w, 1.5);
    rc.ask(key, 0, 1, at(1), false, part);
    EXPECT_EQ(rc.ask(key, 0, 1, at(1), false, {false, {0, 0, 10, 10}, {-2, -2, 14, 14}, {-3, -3, 16, 16}}),
              Use::Missing);
    EXPECT_EQ(w.cancels, 0);
    rc.ask(key, 0, 1, at(1, 4), false, moved);
    EXPECT_EQ(w.cancels, 1);
    Raster r;
    ASSERT_TRUE(rc.await(key, r));
    EXPECT_EQ(r.mask.width, 4);
}

// The real pool of one thread, kept busy (by a job making a raster of width 1) until
// released, so that what is queued behind it stays queued.
struct BusyPool {
    std::unique_ptr<RasterWorker> pool = eng::makeRasterPool(1);
    std::promise<void> release;
    std::uint64_t busy = 0;

    BusyPool() {
        std::shared_future<void> released = release.get_future().share();
        std::promise<void> started;
        busy = pool->submit([&started, released] {
            started.set_value();
            released.wait();
            Raster r;
            r.mask.width = 1;
            return r;
        });
        started.get_future().wait();
    }
};

TEST(RasterPoolTest, WaitsRunsQueuedJobsHereAndCancelledJobsNeverRun) {
    BusyPool b;
    auto& pool = b.pool;
    auto& release = b.release;
    auto busy = b.busy;
    std::atomic<int> ran{0};
    auto job = [&ran](int tag) {
        return [&ran, tag] {
            ++ran;
            Raster r;
            r.mask.width = tag;
            return r;
        };
    };
    auto queued = pool->submit(job(2));
    auto cancelled = pool->submit(job(3));
    auto later = pool->submit(job(4));
    pool->cancel(cancelled);
    EXPECT_EQ(pool->wait(queued).mask.width, 2);  // made here: the thread is busy
    release.set_value();
    EXPECT_EQ(pool->wait(busy).mask.width, 1);
    EXPECT_EQ(pool->wait(later).mask.width, 4);
    EXPECT_EQ(pool->wait(cancelled).mask.width, 0);
    EXPECT_EQ(ran.load(), 2);
    EXPECT_TRUE(pool->takeDone().empty());  // every one was taken by wait
}

// Jobs hurried start before the others, in the order they were hurried; the rest keep
// theirs. The cache hurries the job of content with nothing to show, not one that only
// makes better what shows.
TEST(RasterPoolTest, HurriedJobsStartFirst) {
    BusyPool b;
    auto& pool = b.pool;
    std::mutex m;
    std::condition_variable ran;
    std::vector<int> order;
    auto job = [&](int tag) {
        return [&, tag] {
            std::lock_guard lock(m);
            order.push_back(tag);
            ran.notify_all();
            return Raster{};
        };
    };
    std::vector<std::uint64_t> tickets;
    for (int tag = 1; tag <= 4; ++tag) tickets.push_back(pool->submit(job(tag)));
    pool->hurry(tickets[2]);
    pool->hurry(tickets[3]);
    pool->hurry(tickets[2]);  // hurried already: stays where it is
    b.release.set_value();
    // Run by the pool's thread, not by a wait here, which would make them at once.
    {
        std::unique_lock lock(m);
        ran.wait(lock, [&] { return order.size() == 4; });
    }
    EXPECT_EQ(order, (std::vector<int>{3, 4, 1, 2}));

    FakeWorker w;
    RasterCache rc(w, 1.5);
    int k1 = 0, k2 = 0;
    rc.ask(&k1, 0, 1, at(1, 4), false);
    EXPECT_EQ(w.hurried, (std::vector<std::uint64_t>{w.next})) << "nothing to show: hurried";
    w.finishAll();
    rc.collect();
    rc.ask(&k1, 0, 3, at(3, 4), false);  // a sharper one of what shows
    rc.ask(&k2, 0, 1, at(1, 4), false);
    ASSERT_EQ(w.hurried.size(), 2u);
    EXPECT_EQ(w.hurried.back(), w.next) << "only the new content's";
}

// A job of `bytes` bytes of pixels, telling by its scale which thread made it.
RasterWorker::Job sized(int tag, std::size_t bytes) {
    return [tag, bytes] {
        Raster r;
        r.mask.width = tag;
        r.pixels.resize(bytes / sizeof(std::uint32_t));
        r.scale = static_cast<double>(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 1000003);
        return r;
    };
}

// A pool starts a job only while it fits in the budget beside the rasters held, made and
// not yet taken; one larger than the budget goes alone. Without threads, takeDone shows
// which it ran.
TEST(RasterPoolTest, JobsStartWithinTheBudget) {
    auto pool = eng::makeRasterPool(0, 100);
    auto tags = [](const std::vector<RasterWorker::Done>& done) {
        std::vector<int> out;
        for (auto& d : done) out.push_back(d.second.mask.width);
        return out;
    };
    pool->submit(sized(1, 60), 60);
    pool->submit(sized(2, 60), 60);
    pool->submit(sized(3, 40), 40);
    // The second would pass the budget beside the first, made and not yet taken.
    EXPECT_EQ(tags(pool->takeDone()), std::vector<int>{1});
    // Taken and still held, the first keeps the second from starting.
    pool->held(60);
    EXPECT_TRUE(pool->takeDone().empty());
    pool->held(0);
    // The third fits beside the second.
    EXPECT_EQ(tags(pool->takeDone()), (std::vector<int>{2, 3}));
    // Larger than the budget: it waits for what is held to go, then runs alone.
    pool->submit(sized(4, 400), 400);
    pool->submit(sized(5, 4), 4);
    pool->held(4);
    EXPECT_TRUE(pool->takeDone().empty());
    pool->held(0);
    EXPECT_EQ(tags(pool->takeDone()), std::vector<int>{4});
    EXPECT_EQ(tags(pool->takeDone()), std::vector<int>{5});
    // An estimate too large still lets the job run once nothing is held; its real size
    // is what counts after.
    pool->submit(sized(6, 8), 1000);
    pool->submit(sized(7, 8), 80);
    EXPECT_EQ(tags(pool->takeDone()), (std::vector<int>{6, 7}));
}

// A small job hurried (content the frame would wait for) starts while the held rasters
// fill the budget, up to three times it; a large one hurried (art with a coarse stand-in
// meanwhile), or one not hurried, waits for them.
TEST(RasterPoolTest, ASmallHurriedJobStartsPastTheBudget) {
    auto pool = eng::makeRasterPool(0, 96);
    auto tags = [&pool] {
        std::vector<int> out;
        for (auto& d : pool->takeDone()) out.push_back(d.second.mask.width);
        return out;
    };
    pool->held(200);
    pool->submit(sized(1, 8), 8);
    pool->hurry(pool->submit(sized(2, 12), 12));
    EXPECT_EQ(tags(), std::vector<int>{2});
    pool->held(300);
    pool->hurry(pool->submit(sized(3, 4), 4));
    EXPECT_TRUE(tags().empty()) << "past three budgets";
    pool->hurry(pool->submit(sized(4, 40), 40));
    pool->held(200);
    EXPECT_EQ(tags(), std::vector<int>{3}) << "the large one waits, and the one not hurried behind it";
    pool->held(0);
    EXPECT_EQ(tags(), (std::vector<int>{4, 1}));
}

// With threads: while the held rasters fill the budget no thread starts a job, so one
// waited for is still queued and made by the waiting thread; once they go, the pool's
// threads run the jobs again.
TEST(RasterPoolTest, AFullPoolStartsNothingButWhatIsWaitedFor) {
    const double here = static_cast<double>(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 1000003);
    auto pool = eng::makeRasterPool(2, 100);
    pool->held(100);
    auto b = pool->submit(sized(2, 8), 8);
    auto c = pool->submit(sized(3, 8), 8);
    Raster rb = pool->wait(b);
    EXPECT_EQ(rb.mask.width, 2);
    EXPECT_EQ(rb.scale, here);
    pool->held(0);
    // Made by a thread of the pool now, or by this wait if it comes first: either way made.
    EXPECT_EQ(pool->wait(c).mask.width, 3);
}

// Without threads, a job in steps is made a few steps per call of takeDone, carried on
// where it stopped, each step run once; a wait finishes it at once.
TEST(RasterPoolTest, AJobInStepsIsMadeAcrossCalls) {
    auto pool = eng::makeRasterPool(0);
    auto stepped = [](int steps, std::vector<int>& ran) -> RasterWorker::Steps {
        return [steps, &ran](Raster& r) {
            // Longer than a call's share, so that a call makes one or two steps at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ran.push_back(r.mask.width);
            return ++r.mask.width == steps;
        };
    };
    std::vector<int> a, b;
    auto first = pool->submit(stepped(4, a), 0);
    pool->submit(stepped(3, b), 0);
    std::vector<RasterWorker::Done> done;
    int calls = 0;
    while (done.size() < 2 && calls < 100) {
        ++calls;
        for (auto& d : pool->takeDone()) done.push_back(std::move(d));
    }
    ASSERT_EQ(done.size(), 2u);
    EXPECT_GE(calls, 4);
    EXPECT_EQ(done[0].first, first);
    EXPECT_EQ(done[0].second.mask.width, 4);
    EXPECT_EQ(done[1].second.mask.width, 3);
    EXPECT_EQ(a, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{0, 1, 2}));
    // Begun, then waited for: finished from where it was.
    std::vector<int> c;
    auto third = pool->submit(stepped(5, c), 0);
    EXPECT_TRUE(pool->takeDone().empty());
    EXPECT_EQ(pool->wait(third).mask.width, 5);
    EXPECT_EQ(c, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(pool->takeDone().empty());
}

TEST(RasterPoolTest, ResultsComeBackByTicket) {
    for (int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        auto pool = eng::makeRasterPool(threads);
        std::map<std::uint64_t, int> tags;
        for (int i = 1; i <= 20; ++i)
            tags[pool->submit([i] {
                Raster r;
                r.mask.width = i;
                return r;
            })] = i;
        std::map<std::uint64_t, int> got;
        // Without threads each call runs a slice of the queue; with them the results
        // come as they are made. Either way none is lost.
        while (got.size() < tags.size()) {
            for (auto& [ticket, r] : pool->takeDone()) got[ticket] = r.mask.width;
            if (threads > 0 && got.size() < tags.size()) {
                auto missing = std::find_if(tags.begin(), tags.end(), [&](auto& t) { return !got.count(t.first); });
                Raster r = pool->wait(missing->first);
                // Taken by someone: by this wait, or already by takeDone.
                if (r.mask.width) got[missing->first] = r.mask.width;
            }
        }
        EXPECT_EQ(got, tags);
    }
}

}  // namespace
