#pragma once

#include <memory>

#include "Container.h"
#include "Shape.h"
#include "TextField.h"

namespace eng {

// A small panel of live figures for whoever tunes the program: frames per second, the
// time a frame takes, the memory in use and the most memory used. Added to the stage,
// it draws above everything else there and can be dragged with a finger or the mouse.
class PerformanceOverlay : public Container {
public:
    struct Options {
        double width = 70;  // in its own units, before `scale`
        double scale = 1;
        bool draggable = true;
    };
    struct Figures {
        double fps = 0;
        double frameMs = 0;   // mean wall-clock time of a whole frame
        double memoryMB = 0;  // resident now
        double peakMB = 0;    // the most ever resident
    };

    // Figures are averaged over windows of this many milliseconds, or of this many
    // frames when those come faster (runs without a display).
    static constexpr double WINDOW_MS = 500;
    static constexpr int WINDOW_FRAMES = 60;

    explicit PerformanceOverlay(Options opts);
    const Options& options() const { return opts_; }
    const Figures& figures() const { return figures_; }
    bool dragging() const { return dragId_ >= 0; }

    // One display frame seen at `nowMs` of the real clock that took `frameMs`; the
    // stage's frames feed it while it is on the stage.
    void sample(double nowMs, double frameMs);

    const char* typeName() const override { return "PerformanceOverlay"; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void refresh(double elapsedMs);

    Options opts_;
    Figures figures_;
    std::shared_ptr<Shape> panel_;
    std::shared_ptr<TextField> lines_[4];
    double windowStart_ = -1, frameSum_ = 0;
    int frames_ = 0;
    int dragId_ = -1;
    Point grab_;
    Subscription frameSub_, pressSub_, moveSub_, releaseSub_;
};

}  // namespace eng
