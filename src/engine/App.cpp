/*
 * Owns the stage and the renderer and drives the game frame by frame. SDL events are first turned
 * into touches, keys and signals on the stage, then the game advances by zero or more steps, then
 * the result is drawn. init() must succeed before there is anything to draw on. A script may take
 * over the stepping, in which case run() only handles events and shows frames.
 */
#include "App.h"

#include <SDL.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "Audio.h"
#include "Clock.h"
#include "Device.h"
#include "FrameLoop.h"
#include "NetLoop.h"
#include "Timer.h"
#include "Tween.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's first touch or key: sound may start now.
extern "C" EMSCRIPTEN_KEEPALIVE void wrendle_open_audio() { eng::Audio::open(); }
#endif

namespace eng {

namespace {
// Holds the number of the last signal, 0 for none. A signal handler may do very little, so it only
// sets this, and the loop reads it later through quitRequested().
volatile std::sig_atomic_t signalled = 0;

void onSignal(int sig) { signalled = sig; }

// The controllers open now, in the order they were connected.
std::vector<SDL_GameController*>& pads() {
    static std::vector<SDL_GameController*> list;
    return list;
}

void openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        auto& list = pads();
        // Opening a controller that is already open gives the same pointer, and the search keeps
        // it from taking two places in the order that padKey relies on.
        if (std::find(list.begin(), list.end(), pad) == list.end()) list.push_back(pad);
    }
}

// Later pads move up one place: when the first of two leaves, the other becomes index 0 and, being
// alone, plays both sides with its shoulder buttons.
void closePad(SDL_JoystickID instance) {
    auto& list = pads();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
            SDL_GameControllerClose(*it);
            list.erase(it);
            return;
        }
    }
}

// Letters become capitals ('a', 97, gives 65) and other codes below 128 stay as they are. The rest
// keep their low 16 bits above 0x10000, clear of the ASCII codes: the left arrow, 0x40000050,
// gives 0x10050.
int keyCode(SDL_Keycode k) {
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return Stage::KEY_BACK;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>('A' + (k - SDLK_a));
    if (k >= 0 && k < 128) return static_cast<int>(k);
    return static_cast<int>(k & 0xFFFF) + 0x10000;
}
}  // namespace

App::App(const WindowOptions& opts) : opts_(opts), stage_(std::make_shared<Stage>()) {
    stage_->setSize(opts.width, opts.height);
    Device::setScreenSize(opts.width, opts.height);
}

// The order matters: the stage lets go of its children while the renderer still exists, and pads,
// renderer and audio are closed before SDL_Quit ends the library under them.
App::~App() {
    stage_->removeChildren();
    for (auto* pad : pads()) SDL_GameControllerClose(pad);
    pads().clear();
    renderer_.reset();
    Audio::close();
    SDL_Quit();
}

bool App::init() {
    // On a phone the back key's default action closes the app; the stage hands it on instead.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    renderer_ = createGLRenderer(opts_);
    // Only a missing renderer makes the start fail. The results of the haptic, controller and
    // audio calls are not checked, so the game goes on without them.
    if (!renderer_) return false;
    if (!opts_.headless) {
        int w = 0, h = 0;
        // The drawable size in pixels can differ from the window size asked for on a dense
        // display, so it replaces the size taken from the options.
        SDL_GetRendererOutputSize(SDL_GetRenderer(renderer_->window()), &w, &h);
        if (w > 0 && h > 0) {
            Device::setScreenSize(w, h);
            stage_->setSize(w, h);
        }
    }
    // Vibration uses a haptic device where there is one.
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    if (!opts_.headless) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
#if defined(__EMSCRIPTEN__)
    // A page is heard only after a gesture: the device opens at the first touch
    // (wrendle_open_audio), and the start does not wait for it.
#else
    Audio::open();
#endif
    return true;
}

void App::deactivate() {
    // One departure can bring several events, such as focus lost and then minimized; the flag
    // makes listeners hear of it once.
    if (!active_) return;
    active_ = false;
    deactivated.emit();
}

void App::activate() {
    if (active_) return;
    active_ = true;
    activated.emit();
}

void App::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window: 0.5 on a stage 800 wide
                // is 400.
                Point p{ev.tfinger.x * stage_->width(), ev.tfinger.y * stage_->height()};
                // Finger 0 becomes 1 and finger 999 becomes 1000, which leaves 0 to the mouse.
                int id = static_cast<int>(ev.tfinger.fingerId % 1000) + 1;
                if (ev.type == SDL_FINGERDOWN) stage_->touchBegin(id, p);
                else if (ev.type == SDL_FINGERUP) stage_->touchEnd(id, p);
                else stage_->touchMove(id, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A mouse stands for touch 0 on a desktop; touches already come as fingers.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (ev.type == SDL_MOUSEBUTTONDOWN) stage_->touchBegin(0, {double(ev.button.x), double(ev.button.y)});
                else stage_->touchEnd(0, {double(ev.button.x), double(ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only while the left button is held, since a touch has no
                // hovering.
                if (ev.motion.which != SDL_TOUCH_MOUSEID && (ev.motion.state & SDL_BUTTON_LMASK))
                    stage_->touchMove(0, {double(ev.motion.x), double(ev.motion.y)});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key gives one press and one release; its repeats are dropped, for
                // backspace too.
                if (ev.key.repeat) break;
                // Backspace arrives twice by design of this branch: as an edit for text, then as
                // an ordinary key.
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_BACKSPACE) stage_->keyBackspace();
                KeyEvent k{keyCode(ev.key.keysym.sym), ev.type == SDL_KEYDOWN};
                stage_->key(k);
                break;
            }
            case SDL_TEXTINPUT: stage_->textInput(ev.text.text); break;
            case SDL_DROPFILE:
                if (ev.drop.file) {
                    // SDL hands over the string, so it is copied and freed before listeners run.
                    std::string path = ev.drop.file;
                    SDL_free(ev.drop.file);
                    stage_->fileDropped.emit(path);
                }
                break;
            // `which` is a device index here but an instance id in the removal and button events,
            // hence the different parameters of openPad and closePad.
            case SDL_CONTROLLERDEVICEADDED: openPad(ev.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: closePad(ev.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                onPadButton(ev.cbutton.which, ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_APP_WILLENTERBACKGROUND: deactivate(); break;
            case SDL_APP_DIDENTERFOREGROUND: activate(); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = ev.window.data1, h = ev.window.data2;
                        // The event carries window units; the renderer's output size, in pixels,
                        // replaces them when there is a renderer.
                        if (renderer_) SDL_GetRendererOutputSize(SDL_GetRenderer(renderer_->window()), &w, &h);
                        Device::setScreenSize(w, h);
                        stage_->setSize(w, h);
                        break;
                    }
                    // On a desktop, another window taking the focus is leaving the game.
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Device::focusChanged().emit(true);
                        activate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Device::focusChanged().emit(false);
                        deactivate();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: deactivate(); break;
                    case SDL_WINDOWEVENT_RESTORED: activate(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Start means back on any pad. A single pad serves both players through its shoulder buttons; with
// more, every other button of the first pad is left and of the second is right. A third pad has
// only Start. 0 means no key.
int App::padKey(const PadKeys& keys, size_t padCount, int padIndex, int button) {
    if (button == SDL_CONTROLLER_BUTTON_START) return keys.back;
    if (padCount == 1) {
        if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) return keys.left;
        if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) return keys.right;
        return 0;
    }
    if (padIndex == 0) return keys.left;
    if (padIndex == 1) return keys.right;
    return 0;
}

void App::onPadButton(int instance, int button, bool down) {
    auto& list = pads();
    int index = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(list[i])) == instance) index = static_cast<int>(i);
    // An event from a pad that is not in the list is ignored.
    if (index < 0) return;
    if (int key = padKey(padKeys_, list.size(), index, button)) {
        KeyEvent k{key, down};
        stage_->key(k);
    }
}

bool App::quitRequested() const { return quit_ || signalled || Device::quitRequested(); }

int App::quitSignal() { return signalled; }

// Goes through SDL's queue, so the path takes the same route as a real drop at the next
// pumpEvents. The copy comes from SDL_strdup because the receiver frees it with SDL_free; if the
// queue does not take the event, it is freed here.
void App::dropFile(const std::string& path) {
    SDL_Event ev{};
    ev.type = SDL_DROPFILE;
    ev.drop.file = SDL_strdup(path.c_str());
    if (SDL_PushEvent(&ev) != 1) SDL_free(ev.drop.file);
}

void App::installSignalHandlers() {
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns, so a waiting script ends
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void App::frame(bool draw) {
    // A second owner keeps the stage alive while its own handlers run.
    auto keep = stage_;
    // The time recorded covers events, all steps and drawing, not the wait between frames.
    auto started = std::chrono::steady_clock::now();
    if (SDL_WasInit(SDL_INIT_EVENTS)) pumpEvents();
    // Read at every step: a step may change the speed (a skip that reached its end).
    for (int i = 0; i < speed_; ++i) step();
    if (draw && renderer_) renderer_->renderFrame(*stage_);
    stage_->recordFrameTime(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
}

int App::speed_ = 1;

// 1 is the normal pace, 3 runs three steps for each drawn frame, and 0 freezes the game while
// events and drawing go on. Negative values become 0. The speed is static, so it holds for every
// App.
void App::setSpeed(int stepsPerFrame) { speed_ = std::max(0, stepsPerFrame); }

// The order is part of the behaviour: network results come in first, the clock advances before
// timers and frame handlers run, and tweens move last, so a tween started in enterFrame is already
// there for this step's update.
void App::step() {
    stage_->frameStart.emit();
    NetLoop::poll();
    Clock::advanceFrame();
    Timer::updateAll();
    stage_->advanceTimeline();
    stage_->enterFrame.emit();
    Tween::updateAll();
}

void App::run() {
    FrameLoop::run(FPS, [this] {
        if (quitRequested()) return false;
        // A script drives the game; the loop only shows its frames.
        if (scripted_) {
            // No step is taken here, so game time stands still until the script advances it, yet
            // the window keeps answering and redrawing.
            if (SDL_WasInit(SDL_INIT_EVENTS)) pumpEvents();
            if (renderer_) renderer_->renderFrame(*stage_);
        } else {
            frame(true);
        }
        return true;
    });
}

}  // namespace eng
