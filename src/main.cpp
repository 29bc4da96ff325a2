// The entry: parses the command line, picks windowed or headless, runs.
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Clock.h"
#include "engine/ContactSheet.h"
#include "engine/Device.h"
#include "engine/Harness.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "game/shell/Assets.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/HarnessCommands.h"
#include "game/shell/Main.h"
#include "game/shell/Tessal.h"

namespace {

const char* USAGE =
    "usage: wrendle [--headless] [--script FILE|-] [--data-dir DIR] [--device-lang CODE]\n"
    "               [--device-size WxH] [--seed N] [--settings FILE] [--windowed]\n"
    "       wrendle --list-art\n"
    "       wrendle --contact-sheet SYMBOL OUT.png [--step N]\n";

struct Options {
    bool headless = false, windowed = false, listArt = false;
    std::string script, dataDir, lang, settings, sheetSymbol, sheetOut;
    int width = 0, height = 0, sheetStep = 0;
    bool seeded = false;
    unsigned long long seed = 0;
};

int usage(const std::string& why) {
    std::fprintf(stderr, "wrendle: %s\n%s", why.c_str(), USAGE);
    return 2;
}

bool parse(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                err = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--windowed") o.windowed = true;
        else if (a == "--list-art") o.listArt = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--device-lang") { if (!value(o.lang)) return false; }
        else if (a == "--settings") { if (!value(o.settings)) return false; }
        else if (a == "--device-size") {
            if (!value(v)) return false;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &o.width, &x, &o.height, &extra) != 3 || x != 'x' ||
                o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
                err = "--device-size takes WxH, such as 1280x720";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end) {
                err = "--seed takes a whole number";
                return false;
            }
            o.seeded = true;
        } else if (a == "--contact-sheet") {
            if (!value(o.sheetSymbol) || !value(o.sheetOut)) return false;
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
    auto started = std::chrono::steady_clock::now();
    Options o;
    std::string err;
    if (!parse(argc, argv, o, err)) return usage(err);

    const std::string assets = game::assetsDir();
    if (!eng::Settings::load(assets + "/settings.json", o.settings, err)) {
        std::fprintf(stderr, "wrendle: %s\n", err.c_str());
        return 1;
    }
    if (!eng::ArtLibrary::instance().loadFolder(assets + "/art", err) ||
        !game::registerLoops(assets + "/loops.json", err)) {
        std::fprintf(stderr, "wrendle: %s\n", err.c_str());
        return 1;
    }
    if (o.listArt) {
        std::printf("%s\n", eng::ArtLibrary::instance().listJson().c_str());
        return 0;
    }

    bool offscreen = o.headless || !o.sheetOut.empty();
    eng::Clock::setVirtual(o.headless);
    eng::Random::seed(o.seeded ? o.seed : static_cast<unsigned long long>(std::time(nullptr)));
    if (!o.lang.empty()) eng::Device::setLanguageCode(o.lang);
    eng::Device::setWindowed(o.windowed || offscreen);
    if (!o.dataDir.empty()) game::Tessal::setDataDir(o.dataDir);
    if (o.headless) setenv("WRENDLE_NO_BROWSER", "1", 1);

    eng::WindowOptions wo;
    wo.headless = offscreen;
    wo.windowed = o.windowed;
    if (o.width > 0) {
        wo.width = o.width;
        wo.height = o.height;
    } else if (!offscreen) {
        wo.width = 1296;
        wo.height = 729;
    }
    eng::App app(wo);
    if (!app.init()) return 1;

    if (!o.sheetOut.empty()) {
        if (!eng::writeContactSheet(*app.renderer(), o.sheetSymbol, o.sheetOut, err, o.sheetStep)) {
            std::fprintf(stderr, "wrendle: %s\n", err.c_str());
            return 1;
        }
        return 0;
    }

    auto entry = std::make_shared<game::Main>(app);
    app.stage().addChild(entry);
    app.frame(true);
    double coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (std::getenv("WRENDLE_REPORT_START"))
        std::fprintf(stderr, "wrendle: first frame presented after %.1f ms\n", coldMs);

    int code = 0;
    if (!o.script.empty()) {
        eng::Harness harness(app);
        game::addGameCommands(harness);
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
    app.stage().removeChildren();
    return code;
}
