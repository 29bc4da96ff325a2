// Harness script lines, run by the engine's harness on a headless application. Lines
// that would run for long (frames and waits past a few frames) or write files
// (screenshots) are left out: they are valid, only slow or outside the sandbox.

#include "FuzzSupport.h"

#include <sstream>

#include "engine/App.h"
#include "engine/Harness.h"

namespace {
eng::App* app = nullptr;

bool slowOrWriting(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "screenshot") return true;
    if (command != "frames" && command != "wait") return false;
    double n = 0;
    in >> n;
    return !(n <= (command == "frames" ? 5 : 100));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::WindowOptions o;
    o.headless = true;
    app = new eng::App(o);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines(fuzz::text(data, size));
    std::string script, line;
    while (std::getline(lines, line))
        if (!slowOrWriting(line)) script += line + "\n";
    eng::Harness harness(*app);
    std::istringstream in(script);
    const int code = harness.run(in);
    if (code != 0 && code != 1 && code != 2) std::abort();
    return 0;
}
