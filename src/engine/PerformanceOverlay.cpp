/*
 * Measures the stage's frames and shows the averages beside the process's memory. The constructor
 * builds the panel and its four text lines; joining the stage connects the frame and touch
 * signals, and leaving it drops them. Each frame goes through `sample`, which counts it into the
 * current window, and `refresh` turns a finished window into figures and text.
 */
#include "PerformanceOverlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "ProcessMemory.h"
#include "Stage.h"

namespace eng {

namespace {

constexpr double kPad = 3, kLine = 9, kMB = 1024.0 * 1024.0;
const RGBA kColours[4] = {{0.55, 0.9, 1, 1}, {0.55, 1, 0.55, 1}, {1, 0.9, 0.4, 1}, {1, 0.6, 0.35, 1}};

// A steady clock does not jump when the system time is set, so window lengths stay true.
double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PerformanceOverlay::PerformanceOverlay(Options opts) : opts_(opts) {
    setName("performanceOverlay");
    setScale(opts_.scale);
    // Four lines of 9 and a pad of 3 above and below give a height of 42.
    panel_ = Shape::rectangle(0, 0, opts_.width, 2 * kPad + 4 * kLine, RGBA{0.05, 0.04, 0.08, 0.82});
    addChild(panel_);
    for (int i = 0; i < 4; ++i) {
        TextStyle st;
        st.font = "DejaVu Sans Mono";
        st.size = 7;
        st.bold = true;
        st.color = kColours[i];
        st.align = "left";
        st.width = opts_.width - 2 * kPad;
        st.height = kLine;
        TextData data;
        data.style = st;
        lines_[i] = std::make_shared<TextField>(data);
        lines_[i]->setPosition(kPad, kPad + i * kLine);
        lines_[i]->setTouchEnabled(false);
        addChild(lines_[i]);
    }
    // With no frames counted yet this shows zero rates, but real memory figures from the start.
    refresh(0);
    if (opts_.draggable) {
        pressSub_ = on(EventType::TouchBegin, [this](Event& e) {
            dragId_ = e.touchId;
            // The offset from the finger to the overlay's position, added back on each move so
            // that the panel does not jump to the finger.
            grab_ = {getX() - e.stage.x, getY() - e.stage.y};
            // A drag of the overlay is not also a drag of the screen under it.
            e.stopped = true;
        });
    }
}

void PerformanceOverlay::onAddedToStage() {
    Container::onAddedToStage();
    Stage* stage = getStage();
    // The captured `stage` is a raw pointer, valid because the subscription is dropped on removal.
    frameSub_ = stage->enterFrame.connect([this, stage] { sample(wallMs(), stage->lastFrameTime()); });
    if (!opts_.draggable) return;
    moveSub_ = stage->touchesMove.connect([this](int id, Point p) {
        if (id == dragId_) setPosition(p.x + grab_.x, p.y + grab_.y);
    });
    releaseSub_ = stage->touchesEnd.connect([this](int id, Point) {
        if (id == dragId_) dragId_ = -1;
    });
}

void PerformanceOverlay::onRemovedFromStage() {
    frameSub_.reset();
    moveSub_.reset();
    releaseSub_.reset();
    // A release would no longer be heard, so a drag in progress ends here.
    dragId_ = -1;
    Container::onRemovedFromStage();
}

void PerformanceOverlay::sample(double nowMs, double frameMs) {
    // A negative start means that no window is open. The first frame just opens one, since its own
    // duration lies before the start.
    if (windowStart_ < 0) {
        windowStart_ = nowMs;
        return;
    }
    ++frames_;
    frameSum_ += frameMs;
    if (nowMs - windowStart_ >= WINDOW_MS || frames_ >= WINDOW_FRAMES) {
        refresh(nowMs - windowStart_);
        windowStart_ = nowMs;
    }
}

void PerformanceOverlay::refresh(double elapsedMs) {
    if (frames_ > 0 && elapsedMs > 0) {
        // For example, 30 frames in 500 ms give 60 fps. An empty or zero-length window keeps the
        // previous figures and avoids dividing by zero.
        figures_.fps = frames_ * 1000.0 / elapsedMs;
        figures_.frameMs = frameSum_ / frames_;
    }
    frames_ = 0;
    frameSum_ = 0;
    figures_.memoryMB = static_cast<double>(ProcessMemory::residentBytes()) / kMB;
    figures_.peakMB = std::max({figures_.peakMB, figures_.memoryMB,
                                static_cast<double>(ProcessMemory::peakResidentBytes()) / kMB});
    char buf[4][48];
    std::snprintf(buf[0], sizeof buf[0], "FPS %.0f", figures_.fps);
    std::snprintf(buf[1], sizeof buf[1], "MS  %.2f", figures_.frameMs);
    std::snprintf(buf[2], sizeof buf[2], "MEM %.1f MB", figures_.memoryMB);
    std::snprintf(buf[3], sizeof buf[3], "MAX %.1f MB", figures_.peakMB);
    for (int i = 0; i < 4; ++i) lines_[i]->setText(buf[i]);
}

}  // namespace eng
