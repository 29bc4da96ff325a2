// The entry: parses the command line, picks windowed or headless, runs.
#include <SDL.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/HarnessCommands.h"
#include "app/ReplayOpener.h"
#include "app/RosterSheet.h"
#include "app/Screens.h"
#include "app/Services.h"
#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/ContactSheet.h"
#include "engine/Device.h"
#include "engine/FontLibrary.h"
#include "engine/Harness.h"
#include "engine/HarnessPage.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Game.h"
#include "game/shell/Main.h"
#include "game/shell/Tessal.h"

namespace {

// Both limits are allowed values. USAGE and the --device-size message repeat them as text and must
// change with them.
constexpr int MIN_SIDE = 16, MAX_SIDE = 8192;

const char* USAGE =
    "usage: wrendle [--headless] [--script FILE|-] [--data-dir DIR] [--device-lang CODE]\n"
    "               [--device-size WxH] [--seed N] [--settings FILE] [--windowed]\n"
    "               [--replay FILE] [--page-harness]\n"
    "       wrendle --list-art\n"
    "       wrendle --contact-sheet SYMBOL OUT.png [--step N]\n"
    "       wrendle --roster-sheet OUT.png [--data-dir DIR]\n"
    "       wrendle --help | --version\n"
    "  --device-size WxH: the screen in pixels, each side from 16 to 8192, such as 1280x720\n"
    "  --seed N: a whole number from 0 to 18446744073709551615\n"
    "  --page-harness: the browser's page sends harness commands (the browser build)\n";

// The whole text as a number of T's range: no sign where T has none, no space, no fraction.
template <class T>
bool wholeNumber(const std::string& text, T& out) {
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, out);
    // from_chars stops at the first character it cannot use, so "12x" fails the end test. Empty
    // text and a number too large for T fail through ec.
    return ec == std::errc() && end == last;
}

// An empty string or a zero size means the option was not given. The seed needs its own flag,
// since 0 is a seed one may ask for.
struct Options {
    bool help = false, version = false, headless = false, windowed = false, listArt = false, pageHarness = false;
    std::string script, dataDir, lang, settings, sheetSymbol, sheetOut, rosterOut, replay;
    int width = 0, height = 0, sheetStep = 0;
    bool seeded = false;
    unsigned long long seed = 0;
};

// Gives the exit code for a bad command line, 2, where a failed load gives 1.
int usage(const std::string& why) {
    std::fprintf(stderr, "wrendle: %s\n%s", why.c_str(), USAGE);
    return 2;
}

// Stops at the first bad argument with the reason in err. When an option is repeated, the last
// value stands.
bool parse(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option: "--script --headless" names a script called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                err = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--windowed") o.windowed = true;
        else if (a == "--list-art") o.listArt = true;
        else if (a == "--page-harness") o.pageHarness = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--device-lang") { if (!value(o.lang)) return false; }
        else if (a == "--settings") { if (!value(o.settings)) return false; }
        else if (a == "--replay") { if (!value(o.replay)) return false; }
        else if (a == "--device-size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            // For "1280x720" the x is at 4, giving "1280" and "720". A second x stays in the
            // height text and fails there. The limits are tested last, once both numbers are set,
            // and also turn away negative sizes.
            if (x == std::string::npos || !wholeNumber(v.substr(0, x), o.width) ||
                !wholeNumber(v.substr(x + 1), o.height) || o.width < MIN_SIDE || o.height < MIN_SIDE ||
                o.width > MAX_SIDE || o.height > MAX_SIDE) {
                err = "--device-size takes WxH, each side from 16 to 8192, such as 1280x720, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!wholeNumber(v, o.seed)) {
                err = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                return false;
            }
            o.seeded = true;
        } else if (a == "--contact-sheet") {
            // Two values follow, the symbol and then the output file; the || keeps them in that
            // order.
            if (!value(o.sheetSymbol) || !value(o.sheetOut)) return false;
        } else if (a == "--roster-sheet") {
            if (!value(o.rosterOut)) return false;
        } else if (a == "--step") {
            if (!value(v)) return false;
            o.sheetStep = std::atoi(v.c_str());
        } else {
            err = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so that the start-up time reported below includes parsing and
    // loading.
    auto started = std::chrono::steady_clock::now();
    Options o;
    std::string err;
    if (!parse(argc, argv, o, err)) return usage(err);
    if (o.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("wrendle %s\n", WRENDLE_VERSION);
        return 0;
    }
    eng::App::installSignalHandlers();

    const std::string assets = game::assetsDir();
    eng::FontLibrary::setFolder(assets + "/fonts");
    if (!eng::Settings::load(assets + "/settings.json", o.settings, err)) {
        std::fprintf(stderr, "wrendle: %s\n", err.c_str());
        return 1;
    }
    // Loops are registered only if the art has loaded, and err tells of whichever step failed
    // first.
    if (!eng::ArtLibrary::instance().loadFolder(assets + "/art", err) ||
        !game::registerLoops(assets + "/loops.json", err)) {
        std::fprintf(stderr, "wrendle: %s\n", err.c_str());
        return 1;
    }
    if (o.listArt) {
        // Every symbol parsed, so that a damaged one is named here rather than skipped.
        if (!eng::ArtLibrary::instance().check(err)) {
            std::fprintf(stderr, "wrendle: %s\n", err.c_str());
            return 1;
        }
        std::printf("%s\n", eng::ArtLibrary::instance().listJson().c_str());
        return 0;
    }

    // The sheets are drawn without a visible window too, but only a headless or page harness run
    // gets the virtual clock.
    bool offscreen = o.headless || !o.sheetOut.empty() || !o.rosterOut.empty();
    // The page's harness steps the game on the virtual clock, as a headless run does.
    eng::Clock::setVirtual(o.headless || o.pageHarness);
    // Without --seed the time in whole seconds is used, so a run that must be repeatable has to
    // name its seed.
    eng::Random::seed(o.seeded ? o.seed : static_cast<unsigned long long>(std::time(nullptr)));
    if (!o.lang.empty()) eng::Device::setLanguageCode(o.lang);
    eng::Device::setWindowed(o.windowed || offscreen);
    if (!o.dataDir.empty()) game::Tessal::setDataDir(o.dataDir);
    if (o.headless) setenv("WRENDLE_NO_BROWSER", "1", 1);

    eng::WindowOptions wo;
    wo.headless = offscreen;
    wo.windowed = o.windowed;
    // Width 0 can only mean that no size was given, because parse refuses anything below 16. A
    // size from the command line therefore wins over fitting the display.
    wo.fitDisplay = o.windowed && o.width == 0;
    if (o.width > 0) {
        wo.width = o.width;
        wo.height = o.height;
    } else if (!offscreen) {
        // A visible window gets a 16:9 default. An offscreen run without a size keeps the defaults
        // of WindowOptions.
        wo.width = 1296;
        wo.height = 729;
    }
    // On the heap: in the browser, run() hands the frames to the page and never returns,
    // and this function's stack is given up.
    auto owned = std::make_unique<eng::App>(wo);
    eng::App& app = *owned;
    if (!app.init()) return 1;
    // Game controllers fight with the keys of the two halves; Start is the back key.
    app.setPadKeys({'A', 'L', eng::Stage::KEY_BACK});

    // The sheets need the renderer, so they come after init, and they return before any game
    // screen is registered. If both are asked for, only the contact sheet is written.
    if (!o.sheetOut.empty()) {
        if (!eng::writeContactSheet(*app.renderer(), o.sheetSymbol, o.sheetOut, err, o.sheetStep)) {
            std::fprintf(stderr, "wrendle: %s\n", err.c_str());
            return 1;
        }
        return 0;
    }
    if (!o.rosterOut.empty()) {
        if (!app::writeRosterSheet(*app.renderer(), o.rosterOut, err)) {
            std::fprintf(stderr, "wrendle: %s\n", err.c_str());
            return 1;
        }
        return 0;
    }

    // Screens and services are registered before Main is created and the first frame runs, so both
    // can count on them.
    app::registerScreens();
    app::registerServices();
    auto entry = std::make_shared<game::Main>(app);
    app.stage().addChild(entry);
    app.frame(true);
    double coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (std::getenv("WRENDLE_REPORT_START"))
        std::fprintf(stderr, "wrendle: first frame presented after %.1f ms\n", coldMs);

    // On the heap, as the app: it serves files dropped on the page for the page's life.
    auto replays = std::make_unique<app::ReplayOpener>(app.stage());
    // Frames have to keep running while the opener has work pending; a request to quit also ends
    // the wait.
    if (!o.replay.empty()) {
        // Opened before a script's first line, once the start-up screen's change is over.
        replays->open(o.replay);
        while (replays->pending() && !app.quitRequested()) app.frame(!o.headless);
    }

#if defined(__EMSCRIPTEN__)
    // The page's frames outlive this function: run() leaves it by unwinding its stack,
    // which runs its destructors.
    (void)owned.release();
    (void)replays.release();
#endif
    // Only a harness script changes this; an ordinary run ends with 0 unless a signal stopped it.
    int code = 0;
    // The page harness comes first, so a --script given along with it is not run.
    if (o.pageHarness) {
        // Static, because in the browser run() unwinds this function's stack and a local harness
        // would be destroyed while the page still uses it.
        static eng::Harness harness(app);
        app::addGameCommands(harness);
        if (!eng::HarnessPage::attach(harness)) return usage("--page-harness needs the browser build");
        app.setScripted(true);
        app.run();
    } else if (!o.script.empty()) {
        eng::Harness harness(app);
        app::addGameCommands(harness);
        // A single dash reads the commands from standard input, so another program can pipe them
        // in.
        if (o.script == "-") {
            code = harness.run(std::cin);
        } else {
            std::ifstream in(o.script);
            if (!in) {
                std::fprintf(stderr, "wrendle: cannot read script %s\n", o.script.c_str());
                return 2;
            }
            code = harness.run(in);
        }
    } else {
        app.run();
    }
    // Empties the stage while the app is still alive. The locals then go in reverse order, so the
    // replay opener and Main are released before the app.
    app.stage().removeChildren();
    // A signal takes precedence over the script's result. The code follows the shell's custom of
    // 128 plus the signal number: 15 gives 143.
    if (int sig = eng::App::quitSignal()) {
        std::fprintf(stderr, "wrendle: ended by signal %d\n", sig);
        return 128 + sig;
    }
    return code;
}
