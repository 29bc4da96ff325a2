#include "game/presentation/Music.h"

#include <climits>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Value.h"
#include "game/shell/Assets.h"
#include "game/shell/Tessal.h"

namespace game {

bool Music::muteMusic = false;

namespace {

const char* const LOOPS[] = {"M_song1", "M_song2", "M_song3"};
int current = 0;  // the last track started; 0 before the first

double volumeFor(bool mute) { return mute ? 0 : 1; }

}  // namespace

void Music::init() {
    if (eng::Audio::soundFolder().empty()) eng::Audio::setSoundFolder(assetsDir() + "/sounds");
    auto& store = Tessal::getInstance();
    if (!store.existSO("mute_music")) store.saveSO("mute_music", false);
    muteMusic = eng::toBool(store.loadSO("mute_music"));
    current = 0;
}

void Music::playLoop() {
    if (current) eng::Audio::stop(current);
    // round(r x 2) with halves rounding up: the middle loop is twice as likely.
    auto pick = static_cast<int>(std::floor(eng::Random::next() * 2 + 0.5));
    current = eng::Audio::playStreamed(LOOPS[pick], INT_MAX, volumeFor(muteMusic), "music");
    setMute(muteMusic);
}

void Music::playJingle() {
    if (int ch = eng::Audio::playStreamed("M_jingle", 1, volumeFor(muteMusic), "music")) current = ch;
    setMute(muteMusic);
}

int Music::currentChannel() { return current; }

void Music::setMute(bool mute) {
    muteMusic = mute;
    Tessal::getInstance().saveSO("mute_music", mute);
    // The loop runs on silently, so unmuting resumes it where it has got to.
    if (current) eng::Audio::setVolume(current, volumeFor(mute));
}

}  // namespace game
