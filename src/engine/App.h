#pragma once

#include <memory>

#include "Events.h"
#include "Renderer.h"
#include "Stage.h"

namespace eng {

// The fixed-step loop: input, clock, timers, timelines, per-frame handlers, tweens,
// drawing. Windowed runs pace it at 60 frames per second; headless runs go as fast
// as they can on the virtual clock.
class App {
public:
    static constexpr int FPS = 60;

    explicit App(const WindowOptions& opts);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window or offscreen surface and the audio device.
    bool init();
    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }
    Renderer* renderer() { return renderer_.get(); }
    bool headless() const { return opts_.headless; }

    // One display frame. Draws it unless `draw` is false.
    void frame(bool draw);
    // Runs frames until the game asks to quit or the window closes.
    void run();

    // Application life: raised by the platform, or by the harness.
    void deactivate();
    void activate();
    Signal<> activated, deactivated;

private:
    void pumpEvents();
    WindowOptions opts_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<Renderer> renderer_;
    bool active_ = true, quit_ = false;
};

}  // namespace eng
