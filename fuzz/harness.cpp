// Harness script lines, run by the engine's harness on a headless application. Lines
// that would run for long (frames and waits past a few frames, repeats of more than a
// few passes or nested deeper than a few: their work multiplies) or write files
// (screenshots) are left out: they are valid, only slow or outside the sandbox.

#include "FuzzSupport.h"

#include <algorithm>
#include <sstream>

#include "engine/App.h"
#include "engine/Harness.h"

namespace {
eng::App* app = nullptr;

bool slowOrWriting(const std::string& line, int& repeats) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "screenshot") return true;
    double n = 0;
    if (command == "repeat") {
        in >> n;
        if (!(n <= 4) || repeats >= 3) return true;
        ++repeats;
        return false;
    }
    if (command == "end") {
        repeats = std::max(0, repeats - 1);
        return false;
    }
    if (command != "frames" && command != "wait") return false;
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
    int repeats = 0;
    while (std::getline(lines, line))
        if (!slowOrWriting(line, repeats)) script += line + "\n";
    eng::Harness harness(*app);
    std::istringstream in(script);
    const int code = harness.run(in);
    if (code != 0 && code != 1 && code != 2) std::abort();
    return 0;
}
