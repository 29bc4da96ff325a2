#pragma once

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
    using Done = std::pair<std::uint64_t, Raster>;

    virtual ~RasterWorker() = default;
    // Queues a job; returns its ticket (never 0).
    virtual std::uint64_t submit(Job job) = 0;
    // The rasters finished since the last call, by ticket.
    virtual std::vector<Done> takeDone() = 0;
    // The job's raster, made here at once if no thread has started it, else waited for.
    // A ticket taken this way is not handed out by takeDone.
    virtual Raster wait(std::uint64_t ticket) = 0;
    // Forgets a job: not run if it has not started, and its raster dropped.
    virtual void cancel(std::uint64_t ticket) = 0;
    // While held, no job is started but by wait: finished rasters that the display
    // thread has yet to take in stop piling up.
    virtual void hold(bool held) { (void)held; }
};

// A pool of `threads` threads. With none, jobs are run by takeDone itself, a few
// milliseconds' worth per call, between frames.
std::unique_ptr<RasterWorker> makeRasterPool(int threads);

}  // namespace eng
