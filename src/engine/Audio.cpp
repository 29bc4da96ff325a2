#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace eng {

namespace {
bool opened = false;
double master = 1;
}  // namespace

bool Audio::open() {
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "wrendle: no audio device, running silent: %s\n", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    opened = true;
    setMasterVolume(master);
    return true;
}

void Audio::close() {
    if (!opened) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

bool Audio::isOpen() { return opened; }

void Audio::setMasterVolume(double v) {
    master = v < 0 ? 0 : v > 1 ? 1 : v;
    if (opened) Mix_MasterVolume(static_cast<int>(master * MIX_MAX_VOLUME + 0.5));
}

double Audio::masterVolume() { return master; }

}  // namespace eng
