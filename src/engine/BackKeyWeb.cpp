// The browser's back button, as the page reports it: the back key of a phone.
#include <SDL.h>
#include <emscripten.h>

#include <initializer_list>

extern "C" EMSCRIPTEN_KEEPALIVE void wrendle_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = SDLK_AC_BACK;
        ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&ev);
    }
}
