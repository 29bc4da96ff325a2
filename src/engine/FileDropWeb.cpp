// A file dropped on the browser's page: the page writes it into the in-memory file
// system and hands its path on as the window's own drop event, as on a desktop.
#include <SDL.h>
#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void wrendle_drop_file(const char* path) {
    if (!path || !*path) return;
    SDL_Event ev{};
    ev.type = SDL_DROPFILE;
    ev.drop.file = SDL_strdup(path);
    if (SDL_PushEvent(&ev) != 1) SDL_free(ev.drop.file);
}
