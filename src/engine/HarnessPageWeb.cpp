#include "HarnessPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Harness.h"
#include "Renderer.h"

namespace eng {

namespace {
Harness* attached = nullptr;
}

bool HarnessPage::attach(Harness& harness) {
    attached = &harness;
    return true;
}

}  // namespace eng

// Called by window.wrendle.harness(script): answers {"code", "output", "fault"} as JSON,
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wrendle_harness(const char* script) {
    static std::string answer;
    if (!eng::attached) {
        answer = R"({"code":2,"output":"","fault":"the page was opened without the harness"})";
        return answer.c_str();
    }
    std::string printed, fault;
    const int code = eng::attached->runScript(script ? script : "", printed, fault);
    answer = nlohmann::json{{"code", code}, {"output", printed}, {"fault", fault}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

// Called by the browser's frame benchmark: draws the frame as it stands and reads a
// pixel of it back, which waits for WebGL to finish it (a browser's glFinish need not);
// answers the milliseconds taken, or -1 without a renderer.
extern "C" EMSCRIPTEN_KEEPALIVE double wrendle_draw_timed() {
    if (!eng::attached || !eng::attached->app().renderer()) return -1;
    eng::App& app = eng::attached->app();
    SDL_Renderer* renderer = SDL_GetRenderer(app.renderer()->window());
    const double started = emscripten_get_now();
    app.renderer()->renderFrame(app.stage());
    unsigned char pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
    return emscripten_get_now() - started;
}
