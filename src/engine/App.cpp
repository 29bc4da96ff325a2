#include "App.h"

#include <SDL.h>

#include "Audio.h"
#include "Clock.h"
#include "Device.h"
#include "Timer.h"
#include "Tween.h"

namespace eng {

namespace {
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

App::~App() {
    stage_->removeChildren();
    renderer_.reset();
    Audio::close();
    SDL_Quit();
}

bool App::init() {
    renderer_ = createGLRenderer(opts_);
    if (!renderer_) return false;
    if (!opts_.headless) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(renderer_->window()), &w, &h);
        if (w > 0 && h > 0) {
            Device::setScreenSize(w, h);
            stage_->setSize(w, h);
        }
    }
    // Vibration uses a haptic device where there is one.
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    Audio::open();
    return true;
}

void App::deactivate() {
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
                Point p{ev.tfinger.x * stage_->width(), ev.tfinger.y * stage_->height()};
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
                if (ev.motion.which != SDL_TOUCH_MOUSEID && (ev.motion.state & SDL_BUTTON_LMASK))
                    stage_->touchMove(0, {double(ev.motion.x), double(ev.motion.y)});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ev.key.repeat) break;
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_BACKSPACE) stage_->keyBackspace();
                KeyEvent k{keyCode(ev.key.keysym.sym), ev.type == SDL_KEYDOWN};
                stage_->key(k);
                break;
            }
            case SDL_TEXTINPUT: stage_->textInput(ev.text.text); break;
            case SDL_APP_WILLENTERBACKGROUND: deactivate(); break;
            case SDL_APP_DIDENTERFOREGROUND: activate(); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = ev.window.data1, h = ev.window.data2;
                        if (renderer_) SDL_GetRendererOutputSize(SDL_GetRenderer(renderer_->window()), &w, &h);
                        Device::setScreenSize(w, h);
                        stage_->setSize(w, h);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Device::focusChanged().emit(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Device::focusChanged().emit(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: deactivate(); break;
                    case SDL_WINDOWEVENT_RESTORED: activate(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void App::frame(bool draw) {
    auto keep = stage_;
    if (SDL_WasInit(SDL_INIT_VIDEO)) pumpEvents();
    Clock::advanceFrame();
    Timer::updateAll();
    stage_->advanceTimeline();
    stage_->enterFrame.emit();
    Tween::updateAll();
    if (draw && renderer_) renderer_->renderFrame(*stage_);
}

void App::run() {
    const double frameMs = 1000.0 / FPS;
    double next = static_cast<double>(SDL_GetTicks64());
    while (!quit_ && !Device::quitRequested()) {
        frame(true);
        next += frameMs;
        double now = static_cast<double>(SDL_GetTicks64());
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
        else if (now - next > 250) next = now;  // after a stall, do not race to catch up
    }
}

}  // namespace eng
