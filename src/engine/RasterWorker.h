#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Raster.h"

namespace eng {

// Makes rasters away from the display thread. A job holds copies of all it draws, so it
// may run on any thread; its raster comes back to the display thread by its ticket.
class RasterWorker {
public:
    using Job = std::function<Raster()>;
    // A job made a part at a time: each call adds to the raster and says whether it is
    // whole. A pool without threads runs one part at a time between frames, so that a
    // large raster does not hold up a frame; one with threads runs them all in turn.
    using Steps = std::function<bool(Raster&)>;
    using Done = std::pair<std::uint64_t, Raster>;

    static Steps once(Job job);

    virtual ~RasterWorker() = default;
    // Queues a job whose raster will hold about `bytes` of pixels; returns its ticket
    // (never 0).
    virtual std::uint64_t submit(Steps steps, std::size_t bytes) = 0;
    std::uint64_t submit(Job job, std::size_t bytes = 0) { return submit(once(std::move(job)), bytes); }
    // The rasters finished since the last call, by ticket.
    virtual std::vector<Done> takeDone() = 0;
    // The job's raster, made here at once if no thread has started it, else waited for.
    // A ticket taken this way is not handed out by takeDone.
    virtual Raster wait(std::uint64_t ticket) = 0;
    // Forgets a job: not run if it has not started, and its raster dropped.
    virtual void cancel(std::uint64_t ticket) = 0;
    // Starts a job not yet started before those not hurried (after those hurried before
    // it): one for content with nothing to show goes before one making better what shows.
    // A small one hurried (an eighth of the budget at most) starts past the budget (up to
    // three times it).
    virtual void hurry(std::uint64_t ticket) { (void)ticket; }
    // Runs `f` on a thread of the pool ahead of every job and outside the budget (here,
    // at once, without threads): for letting go of large memory away from the caller.
    virtual void letGo(std::function<void()> f) { f(); }
    // The bytes of finished rasters taken and still held by the caller (waiting for
    // their upload). A pool starts a job only while these, the rasters being made, those
    // finished and not yet taken, and the job's own fit in its budget; a job larger than
    // the budget starts once nothing else is held. Jobs waited for are made regardless.
    virtual void held(std::size_t bytes) { (void)bytes; }
};

// A pool of `threads` threads, holding at most about `budget` bytes of rasters (see
// held). With no threads, jobs are run by takeDone itself, a few milliseconds' worth per
// call, between frames.
std::unique_ptr<RasterWorker> makeRasterPool(int threads, std::size_t budget = SIZE_MAX);

}  // namespace eng
