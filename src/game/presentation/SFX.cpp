/*
 * Plays named one-shot effects, either directly or when the display root raises an event carrying
 * an effect's name. Both ways end in playSound(), where the mute flag is checked. setStage() comes
 * first: it connects the events, loads the saved flag and preloads the sounds.
 */
#include "game/presentation/SFX.h"

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "engine/Value.h"
#include "game/shell/Assets.h"
#include "game/shell/Tessal.h"

namespace game {

bool SFX::muteSFX = false;

namespace {

// Kept at file level so the connection outlives setStage(); a second call overwrites it.
eng::Subscription rootEvents;

}  // namespace

const std::map<std::string, std::string>& SFX::soundsStrings() {
    // Each effect is the asset of its own name.
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
        for (const char* n : {"SFX_auch1", "SFX_auch2", "SFX_ButtonBloop", "SFX_leftAttack", "SFX_rightAttack",
                              "SFX_hit1", "SFX_hit2", "SFX_gong", "SFX_endFight", "SFX_transition1",
                              "SFX_transition2", "SFX_sparkling", "SFX_trompetas", "SFX_clack", "SFX_flappyCoin",
                              "SFX_flappyOver", "SFX_pen1a", "SFX_pen1b", "SFX_pen1c", "SFX_pen1d",
                              "SFX_CartoonBoing"})
            m.emplace(n, n);
        return m;
    }();
    return names;
}

void SFX::setStage(eng::Stage& root) {
    if (eng::Audio::soundFolder().empty()) eng::Audio::setSoundFolder(assetsDir() + "/sounds");
    // The root may raise names that are not effects; those are filtered out here.
    rootEvents = root.named.connect([](const std::string& name) {
        if (soundsStrings().count(name)) playSound(name);
    });
    auto& store = Tessal::getInstance();
    // The first run stores false, so the load below finds a value.
    if (!store.existSO("mute_sfx")) store.saveSO("mute_sfx", false);
    muteSFX = eng::toBool(store.loadSO("mute_sfx"));
    std::vector<std::string> assets;
    for (auto& [name, asset] : soundsStrings()) assets.push_back(asset);
    eng::Audio::preload(assets);
}

void SFX::playSound(const std::string& name) {
    if (muteSFX) return;
    auto it = soundsStrings().find(name);
    if (it == soundsStrings().end()) return;
    eng::Audio::play(it->second, 1, 1, "sfx");
}

// Affects later plays only; an effect already sounding is left to finish.
void SFX::setMute(bool mute) {
    muteSFX = mute;
    Tessal::getInstance().saveSO("mute_sfx", mute);
}

}  // namespace game
