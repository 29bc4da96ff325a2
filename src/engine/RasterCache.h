#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "RasterWorker.h"

namespace eng {

// Which raster a frame draws of each piece of content (a shape's data, a text field),
// and which it asks a worker to make. A frame never waits for a raster while it has one
// to draw meanwhile; only content with none at all must be waited for.
class RasterCache {
public:
    enum class Use {
        Shown,    // the raster it has fits: draw it
        StandIn,  // a better one is being made: draw the one it has until it comes
        Missing,  // it has none to draw: wait for it (await) or leave it out
    };
    struct Ready {
        const void* key;
        Raster raster;
    };
    // Makes the job that rasterises the content as it is now.
    using MakeJob = std::function<RasterWorker::Steps()>;
    // The part of large content a frame needs, in its local units: the raster drawn must
    // hold `shows` (all of it when empty); once `soon` (what shows, with some margin)
    // leaves the one it has or the one coming, a raster of `make` is asked for (the job
    // makes that part). With `whole`, one of all of it is asked for instead, and only
    // that serves once it comes; one of a part may stand in meanwhile if it holds what
    // shows. By default a frame needs all of it.
    struct Region {
        bool whole = true;
        Rect shows, soon, make;
    };

    // A raster serves while drawn at most `growLimit` times its own scale.
    RasterCache(RasterWorker& worker, double growLimit);
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // What the frame draws of `key`, at content `version`, drawn at raster scale `want`;
    // asks for a raster when neither the one it has nor the one coming fits. One of an
    // older version still being made is let finish, so that content changing every frame
    // still shows (a frame or two late), unless the frame must be `exact`.
    // A raster not holding what shows is missing, not a stand-in: drawn, it would leave
    // part of the content out.
    // `bytes`: the pixels of the raster the job makes, as far as known ahead.
    Use ask(const void* key, unsigned version, double want, const MakeJob& job, bool exact, const Region& region,
            std::size_t bytes = 0);
    Use ask(const void* key, unsigned version, double want, const MakeJob& job, bool exact = false) {
        return ask(key, version, want, job, exact, Region{});
    }
    // The raster it has is to be made again at the next ask (the content settled at a
    // size well away from it).
    void markStale(const void* key);
    // The rasters finished since the last call: each is now the one the key has.
    std::vector<Ready> collect();
    // The raster being made for `key`, waited for or made now; false when none is.
    bool await(const void* key, Raster& out);
    // A coarse raster made meanwhile for content that had none (large art, cheap to make
    // small): drawn while the one asked for is made.
    void standIn(const void* key, const Raster& r);
    // Forgets `key`: it has no raster any more, and the one being made is dropped.
    void forget(const void* key);
    // Rasters asked for and not yet collected.
    std::size_t pending() const { return tickets_.size(); }

private:
    struct Entry {
        bool has = false;  // a raster was handed out for this key
        double scale = 0;  // of that raster
        unsigned version = 0;
        bool stale = false;
        std::uint64_t ticket = 0;  // of the raster being made, 0 when none
        double ticketScale = 0;
        unsigned ticketVersion = 0;
        // The part each raster holds: all of the content, or the rectangle.
        bool all = true, ticketAll = true;
        Rect part, ticketPart;
    };
    void arrived(Entry& e, const Raster& r);

    RasterWorker& worker_;
    double grow_;
    std::unordered_map<const void*, Entry> entries_;
    std::unordered_map<std::uint64_t, const void*> tickets_;
};

}  // namespace eng
