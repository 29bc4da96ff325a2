// A file dropped on the browser's page: the page writes it into the in-memory file
// system and hands its path on as the window's own drop event, as on a desktop.
#include <emscripten.h>

#include "App.h"

extern "C" EMSCRIPTEN_KEEPALIVE void wrendle_drop_file(const char* path) {
    if (path && *path) eng::App::dropFile(path);
}
