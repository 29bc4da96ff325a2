/*
 * Keeps for each content key a record of the raster last handed out and of the one being made, and
 * decides from both what a frame draws. ask submits jobs and notes their tickets; collect and
 * await turn a finished ticket into the current raster through arrived. Only scale, version and
 * covered part are kept, so the caller must hold the pixels. tickets_ mirrors the nonzero tickets
 * in entries_, and both must change together.
 */
#include "RasterCache.h"

#include <limits>

namespace eng {

RasterCache::RasterCache(RasterWorker& worker, double growLimit) : worker_(worker), grow_(growLimit) {}

RasterCache::~RasterCache() {
    // The worker is held by reference and must outlive this cache.
    for (auto& [ticket, key] : tickets_) worker_.cancel(ticket);
}

namespace {

bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Whether a raster of all of the content, or of `part`, holds `r` of what the region needs.
bool holds(bool all, const Rect& part, const RasterCache::Region& region, const Rect& r) {
    return all || (!region.whole && within(r, part));
}

}  // namespace

RasterCache::Use RasterCache::ask(const void* key, unsigned version, double want, const MakeJob& job, bool exact,
                                  const Region& region, std::size_t bytes) {
    Entry& e = entries_[key];
    // With grow_ at 1.5, a raster of scale 2 serves up to a want of 3; drawing smaller never asks
    // for another.
    bool fits = e.has && !e.stale && e.version == version && want <= e.scale * grow_;
    if (fits && holds(e.all, e.part, region, region.soon)) return Use::Shown;
    bool coming = e.ticket && (e.ticketVersion == version || !exact) && want <= e.ticketScale * grow_ &&
                  holds(e.ticketAll, e.ticketPart, region, region.soon);
    if (!coming) {
        if (e.ticket) {
            worker_.cancel(e.ticket);
            tickets_.erase(e.ticket);
        }
        e.ticket = worker_.submit(job(), bytes);
        e.ticketScale = want;
        e.ticketVersion = version;
        e.ticketAll = region.whole;
        e.ticketPart = region.whole ? Rect{} : region.make;
        tickets_[e.ticket] = key;
    }
    // Coverage is judged before fit: a partial raster at the right scale is still Missing when it
    // lacks what shows.
    Use use = e.has && !e.all && (region.shows.empty() || !within(region.shows, e.part)) ? Use::Missing
              : fits ? Use::Shown  // it holds what shows; the one coming holds what will
              : e.has ? Use::StandIn
                      : Use::Missing;
    if (use == Use::Missing) worker_.hurry(e.ticket);
    return use;
}

void RasterCache::markStale(const void* key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) it->second.stale = true;
}

void RasterCache::arrived(Entry& e, const Raster& r) {
    tickets_.erase(e.ticket);
    e.has = true;
    // A single-colour rectangle is exact at every scale.
    e.scale = r.uniform ? std::numeric_limits<double>::infinity() : r.scale;
    // The version is that of the request, so content changed since then fails the next fit test.
    e.version = e.ticketVersion;
    e.stale = false;
    e.ticket = 0;
    e.all = r.uniform || e.ticketAll;
    e.part = e.ticketPart;
}

std::vector<RasterCache::Ready> RasterCache::collect() {
    std::vector<Ready> out;
    for (auto& [ticket, raster] : worker_.takeDone()) {
        auto t = tickets_.find(ticket);
        if (t == tickets_.end()) continue;  // forgotten meanwhile
        const void* key = t->second;
        // Must precede the move below, which may empty the raster.
        arrived(entries_[key], raster);
        out.push_back({key, std::move(raster)});
    }
    return out;
}

bool RasterCache::await(const void* key, Raster& out) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.ticket) return false;
    out = worker_.wait(it->second.ticket);
    arrived(it->second, out);
    return true;
}

void RasterCache::standIn(const void* key, const Raster& r) {
    auto it = entries_.find(key);
    // Without a ticket the coarse raster is ignored, so one that comes late can't replace the
    // finished one.
    if (it == entries_.end() || !it->second.ticket) return;
    Entry& e = it->second;
    e.has = true;
    e.scale = r.uniform ? std::numeric_limits<double>::infinity() : r.scale;
    e.version = e.ticketVersion;
    e.all = true;  // coarse, of all of it
}

// Keys are bare addresses: an entry left behind would be taken for new content at the same
// address.
void RasterCache::forget(const void* key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.ticket) {
        worker_.cancel(it->second.ticket);
        tickets_.erase(it->second.ticket);
    }
    entries_.erase(it);
}

}  // namespace eng
