/*
 * Maps short line keys to announcer clips and decides whether each one may be heard. say is the
 * gate: it checks the mute flag, then whether he is away (seFue), then whether a clip is still
 * running (hablando), before start plays anything. noAction uses up the nags in opciones and then
 * sends him away, and a later say may bring him back. The mute flag is static and mirrored in the
 * store under "mute_voices"; the first getInstance call loads it.
 */
#include "game/presentation/Voice.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Value.h"
#include "game/shell/Assets.h"
#include "game/shell/Tessal.h"

namespace game {

bool Voice::muteVoices = false;

namespace {

std::shared_ptr<Voice>& instance() {
    static std::shared_ptr<Voice> v;
    return v;
}

const char* const NAGS[] = {"noaction1", "noaction2", "noaction3"};

// A uniform index below n.
std::size_t below(std::size_t n) {
    // With next() at 0.5 and n = 3 this gives 1; the min keeps a product that reaches n inside the
    // range. n must be at least 1, because n - 1 wraps at 0, so both callers test for empty first.
    return std::min(n - 1, static_cast<std::size_t>(eng::Random::next() * static_cast<double>(n)));
}

}  // namespace

Voice::Voice(Made) {
    voices = {
        {"noaction1", "V_IsAnybodyGoingToDoAnything"},
        {"noaction2", "V_HelloIsAnyoneGoingToMove"},
        {"noaction3", "V_AreWeFightingOrWhat"},
        {"noaction4", "V_ImGoingToGetSomeSnacks"},
        {"noaction5", "V_ImBackDidIMissAnything"},
        {"round1", "V_RoundOne"},
        {"round2", "V_RoundTwo"},
        {"finalRound", "V_FinalRound"},
        {"fight", "V_Fight"},
        {"KO", "V_KO"},
        {"general01", "V_WhatAHit"},
        {"general02", "V_Ouch"},
        {"general03", "V_Boom"},
        {"general04", "V_Unbelievable"},
        {"general05", "V_ThatHurt"},
        {"general06", "V_Amazing"},
        {"general07", "V_NiceMove"},
        {"general08", "V_Incredible"},
        {"general09", "V_OhMy"},
        {"general10", "V_Spectacular"},
        {"general11", "V_RightOnTarget"},
        {"general12", "V_Awesome"},
        {"general13", "V_TakeThat"},
        {"general14", "V_WhatAFight"},
        {"general15", "V_Smash"},
        {"general16", "V_Brutal"},
        {"general17", "V_Wow"},
        {"wellcome", "V_WelcomeToWrendle"},
        {"wrendle", "V_Wrendle"},
    };
    // 17 matches general01 to general17. The list starts empty and the first draw fills it.
    bags["general"] = {17, {}};
    resetCounters();
}

Voice& Voice::getInstance() {
    auto& v = instance();
    if (!v) {
        auto& store = Tessal::getInstance();
        if (!store.existSO("mute_voices")) store.saveSO("mute_voices", false);
        muteVoices = eng::toBool(store.loadSO("mute_voices"));
        if (eng::Audio::soundFolder().empty()) eng::Audio::setSoundFolder(assetsDir() + "/sounds");
        v = std::make_shared<Voice>(Made{});
        std::vector<std::string> assets;
        for (auto& [key, asset] : v->voices) assets.push_back(asset);
        eng::Audio::preload(assets);
    }
    return *v;
}

void Voice::start(const std::string& key) {
    auto it = voices.find(key);
    if (it == voices.end()) return;
    // The clip may end after the instance was dropped, so the callback holds it weakly and then
    // does nothing.
    std::weak_ptr<Voice> self = weak_from_this();
    // Any clip's end clears the flag, also that of a clip an important one talked over.
    int ch = eng::Audio::play(it->second, 1, 1, "voice", [self] {
        if (auto v = self.lock()) v->hablando = false;
    });
    // A play that returns 0 leaves the flag alone, so it doesn't block later lines.
    if (ch) hablando = true;
}

void Voice::say(const std::string& key, bool important) {
    // Lets "fight" start even while the round call is still being spoken.
    if (key == "fight") important = true;
    if (muteVoices) return;
    if (!seFue) {
        if (!hablando || important) start(key);
        return;
    }
    // Away: now and then he comes back, and the line asked for is lost either way.
    if (eng::Random::next() < 0.25) {
        // start is called directly, so the greeting skips the checks in say; the nags are refilled
        // for his new stay.
        seFue = false;
        start("noaction5");
        resetCounters();
    }
}

void Voice::noAction() {
    if (!opciones.empty()) {
        auto at = opciones.begin() + static_cast<std::ptrdiff_t>(below(opciones.size()));
        // Copied before the erase, which invalidates the iterator.
        std::string key = *at;
        opciones.erase(at);
        say(key);
        return;
    }
    // The goodbye must come before seFue is set, or say would treat him as already away.
    say("noaction4");
    seFue = true;
    resetCounters();
}

// Draws from 0 to size - 1 and refills once the bag is empty. An unknown name gets a new bag of
// size 0 and yields 0.
int Voice::getShuffle(const std::string& name) {
    auto& bag = bags[name];
    if (bag.left.empty())
        for (int i = 0; i < bag.size; ++i) bag.left.push_back(i);
    if (bag.left.empty()) return 0;
    auto at = bag.left.begin() + static_cast<std::ptrdiff_t>(below(bag.left.size()));
    int n = *at;
    bag.left.erase(at);
    return n;
}

void Voice::randomGeneral() {
    // Shifts 0-16 to 1-17: a draw of 4 becomes "general05", a draw of 11 "general12".
    int n = getShuffle("general") + 1;
    say("general" + std::string(n < 10 ? "0" : "") + std::to_string(n));
}

void Voice::resetCounters() { opciones.assign(std::begin(NAGS), std::end(NAGS)); }

void Voice::setMute(bool mute) {
    muteVoices = mute;
    Tessal::getInstance().saveSO("mute_voices", mute);
}

void Voice::switchCommentaries() {
    bool wasMuted = muteVoices;
    // Opened for this one line, since say drops everything while muted; the new state is set and
    // stored only afterwards.
    muteVoices = false;
    say(wasMuted ? "noaction5" : "noaction4", true);
    setMute(!wasMuted);
}

void Voice::resetForTests() {
    instance().reset();
    muteVoices = false;
}

}  // namespace game
