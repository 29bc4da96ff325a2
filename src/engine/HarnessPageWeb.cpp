#include "HarnessPage.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Harness.h"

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
