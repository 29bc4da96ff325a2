// The floor of every frame benchmark: one full-screen opaque sprite drawn by the same
// renderer at the same size, in the same run. On a software GL driver a frame's bare
// time follows the free cores; its multiple of the floor compares across machines.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <memory>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Shape.h"
#include "engine/Stage.h"

namespace benchfloor {

// The GL driver works asynchronously: waiting for it counts its work in the frame.
// Looked up each time: the driver, and the function's address, go with the renderer.
inline void finishGL() {
    using FinishFn = void (*)();
    auto glFinish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (glFinish) glFinish();
}

// The value that `q` (0..1) of the samples do not pass, by nearest rank: the median at
// 0.5, the single worst at 1.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
    auto k = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(rank, 1, v.size()) - 1);
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Frame times of one run beside the floors drawn in turn with them, reported as the
// median, 99th-percentile and worst frame, each also in floors (of the median floor).
// `prefix` names the counters when one benchmark reports several runs.
inline void reportFrames(benchmark::State& state, const std::vector<double>& frames,
                         const std::vector<double>& floors, const std::string& prefix = "") {
    if (frames.empty()) return;
    double floor = median(floors);
    const std::pair<const char*, double> figures[] = {
        {"frame", median(frames)}, {"p99", quantile(frames, 0.99)}, {"worst", quantile(frames, 1)}};
    for (auto& [name, ms] : figures) {
        state.counters[prefix + name + "_ms"] = ms;
        if (floor > 0) state.counters[prefix + name + "_floors"] = ms / floor;
    }
    state.counters[prefix + "floor_ms"] = floor;
}

// A stage holding one opaque sprite over the whole of it: a gradient, so that it is a
// texture drawn like any art, not a plain colour fill.
inline std::shared_ptr<eng::Stage> floorStage(int w, int h) {
    auto data = std::make_shared<eng::ShapeData>();
    eng::PathData p;
    p.cmds = {{'M', {0, 0}}, {'L', {double(w), 0}}, {'L', {double(w), double(h)}}, {'L', {0, double(h)}}, {'Z', {}}};
    p.fill.kind = eng::Paint::Kind::Linear;
    p.fill.x2 = w;
    p.fill.y2 = h;
    p.fill.stops = {{0, {0.95, 0.55, 0.2, 1}}, {1, {0.2, 0.4, 0.9, 1}}};
    data->paths.push_back(std::move(p));
    data->bounds = {0, 0, double(w), double(h)};
    auto stage = std::make_shared<eng::Stage>();
    stage->setSize(w, h);
    stage->addChild(std::make_shared<eng::Shape>(data));
    return stage;
}

// One floor of a size for the whole process: a new one per run would be rastered, and
// the last let go, in the frames of the run it is drawn beside.
inline std::shared_ptr<eng::Stage> sharedFloor(int w, int h) {
    static std::vector<std::shared_ptr<eng::Stage>> floors;
    for (auto& f : floors)
        if (f->width() == w && f->height() == h) return f;
    return floors.emplace_back(floorStage(w, h));
}

// Times the frames of a benchmark loop and reports, beside the benchmark's own time,
// its frames by reportFrames, and `floors`, the median frame in floors. Each frame is
// followed by a floor, so that both see the same load; the floors are left out of the
// benchmark's own time. Every measured frame starts with the driver done, the first one
// too: what was drawn before it is let finish first.
class FrameLoop {
public:
    FrameLoop(benchmark::State& state, eng::Renderer& renderer, int w, int h)
        : state_(state), renderer_(renderer), w_(w), h_(h) {}

    // Frames started every 1/hz seconds, as a display's refresh starts them, instead of
    // back to back: the raster threads get the time between frames that they have in play.
    void pace(double hz) { period_ = std::chrono::duration<double>(1 / hz); }

    template <class Draw>
    void frame(Draw&& draw) {
        if (times_.empty()) {
            state_.PauseTiming();
            finishGL();
            state_.ResumeTiming();
        }
        if (period_.count() > 0) {
            state_.PauseTiming();
            auto now = std::chrono::steady_clock::now();
            next_ = next_ > now ? next_ : now;
            std::this_thread::sleep_until(next_);
            next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period_);
            state_.ResumeTiming();
        }
        times_.push_back(timed(draw));
        state_.PauseTiming();
        if (!floor_) floor_ = sharedFloor(w_, h_);
        floorTimes_.push_back(timed([this] { renderer_.renderFrame(*floor_); }));
        state_.ResumeTiming();
    }

    void report() {
        reportFrames(state_, times_, floorTimes_);
        double floor = median(floorTimes_);
        if (floor > 0) state_.counters["floors"] = median(times_) / floor;
    }

    // The stage as it stands, in floors: the medians of `frames` draws of each, taken in
    // turn, after three unmeasured draws of the stage.
    double floorsOf(eng::Stage& stage, int frames) {
        if (!floor_) floor_ = sharedFloor(w_, h_);
        for (int i = 0; i < 3; ++i) renderer_.renderFrame(stage);
        std::vector<double> t, f;
        for (int i = 0; i < frames; ++i) {
            t.push_back(timed([&] { renderer_.renderFrame(stage); }));
            f.push_back(timed([this] { renderer_.renderFrame(*floor_); }));
        }
        double floor = median(f);
        return floor > 0 ? median(t) / floor : 0;
    }

private:
    template <class Draw>
    static double timed(Draw&& draw) {
        auto t0 = std::chrono::steady_clock::now();
        draw();
        finishGL();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    benchmark::State& state_;
    eng::Renderer& renderer_;
    int w_, h_;
    std::shared_ptr<eng::Stage> floor_;
    std::vector<double> times_, floorTimes_;
    std::chrono::duration<double> period_{0};
    std::chrono::steady_clock::time_point next_;
};

}  // namespace benchfloor
