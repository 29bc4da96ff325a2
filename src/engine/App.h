#pragma once

#include <memory>
#include <string>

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

    // One display frame: the input, then `speed()` steps of the game (clock, timers,
    // timelines, per-frame handlers, tweens), then the picture unless `draw` is false.
    void frame(bool draw);
    // Steps of the game per display frame: 1 plays at the normal pace, 2 twice as fast,
    // 0 holds everything still while the input and the picture go on.
    static void setSpeed(int stepsPerFrame);
    static int speed() { return speed_; }
    // Runs frames until the game asks to quit or the window closes. In the browser the
    // page's animation frames run them, and it does not return.
    void run();
    // A script steps the game (the browser's harness): run() then only shows the frames.
    void setScripted(bool on) { scripted_ = on; }
    // The game asked to quit, the window was closed, or SIGTERM or SIGINT came.
    bool quitRequested() const;
    // The signal that asked to quit, or 0.
    static int quitSignal();
    // SIGTERM and SIGINT end the run at the next frame; they also interrupt a blocking
    // read of a script, so a waiting script ends too.
    static void installSignalHandlers();
    // Hands `path` to the next frame as the window's own drop event (SDL_DROPFILE), the way
    // a file dropped on the window arrives.
    static void dropFile(const std::string& path);

    // Game controllers stand for keys: with one controller its left and right shoulder
    // buttons press `left` and `right`; with two, any button of the first presses `left`
    // and of the second `right`. Start presses `back`.
    struct PadKeys {
        int left = 0, right = 0, back = 0;
    };
    void setPadKeys(const PadKeys& keys) { padKeys_ = keys; }
    // The key a controller button presses (0: none), given how many controllers are
    // connected and the place of this one among them; buttons are SDL's.
    static int padKey(const PadKeys& keys, size_t padCount, int padIndex, int button);

    // Application life: raised by the platform, or by the harness.
    void deactivate();
    void activate();
    Signal<> activated, deactivated;

private:
    void step();
    void pumpEvents();
    void onPadButton(int instance, int button, bool down);
    WindowOptions opts_;
    PadKeys padKeys_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<Renderer> renderer_;
    bool active_ = true, quit_ = false, scripted_ = false;
    static int speed_;
};

}  // namespace eng
