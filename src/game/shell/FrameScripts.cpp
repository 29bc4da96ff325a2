#include "game/shell/FrameScripts.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/MovieClip.h"
#include "engine/Random.h"
#include "engine/Stage.h"

namespace game {

using eng::MovieClip;

namespace {

std::shared_ptr<MovieClip> clipAt(MovieClip& root, const std::string& path) {
    return root.get<MovieClip>(path);
}

void play(MovieClip& root, const std::string& path, const std::string& label) {
    if (auto c = clipAt(root, path)) c->gotoAndPlay(label);
}

void show(MovieClip& root, const std::string& path, const std::string& label) {
    if (auto c = clipAt(root, path)) c->gotoAndStop(label);
}

// A body change may rebuild the nested finger, so it is put back on its hand frame.
void fingersBack(MovieClip& loader) {
    auto& ud = loader.userData();
    if (auto d = clipAt(loader, "manos.dedoIzq.dedo")) d->gotoAndStop(static_cast<int>(ud["handFrameIzq"]));
    if (auto d = clipAt(loader, "manos.dedoDer.dedo")) d->gotoAndStop(static_cast<int>(ud["handFrameDer"]));
}

void registerLoader() {
    const std::string L = "LoaderMC";
    MovieClip::addClassFrameScript(L, 54, [](MovieClip&) { raiseSoundEvent("SFX_leftAttack"); });
    MovieClip::addClassFrameScript(L, 56, [](MovieClip& c) {
        auto& ud = c.userData();
        if (auto d = clipAt(c, "manos.dedoIzq.dedo")) ud["handFrameIzq"] = d->currentFrame();
        if (auto d = clipAt(c, "manos.dedoDer.dedo")) ud["handFrameDer"] = d->currentFrame();
        play(c, "manos.dedoIzq", "Ataca");
        play(c, "manos.dedoDer", "Esquiva");
        show(c, "manos.dedoIzq.caras", "Ataca");
        show(c, "manos.dedoDer.caras", "Ataca2");
        fingersBack(c);
    });
    MovieClip::addClassFrameScript(L, 66, [](MovieClip&) { raiseSoundEvent("SFX_rightAttack"); });
    MovieClip::addClassFrameScript(L, 68, [](MovieClip& c) {
        play(c, "manos.dedoDer", "Ataca");
        play(c, "manos.dedoIzq", "Esquiva");
        show(c, "manos.dedoIzq.caras", "Ataca2");
        show(c, "manos.dedoDer.caras", "Ataca");
        fingersBack(c);
    });
    MovieClip::addClassFrameScript(L, 80, [](MovieClip& c) {
        play(c, "manos.dedoIzq", "Idle");
        play(c, "manos.dedoDer", "Idle");
        fingersBack(c);
    });
    MovieClip::addClassFrameScript(L, 89, [](MovieClip&) { raiseSoundEvent("SFX_gong"); });
    MovieClip::addClassFrameScript(L, 91, [](MovieClip& c) {
        static const char* faces[] = {"MiraAdelante", "Canchero", "SeAburre", "SePreocupa", "Gana1"};
        // round(r * 4): the first and last faces are half as likely as the others.
        show(c, "manos.dedoIzq.caras", faces[static_cast<int>(std::lround(eng::Random::next() * 4))]);
        show(c, "manos.dedoDer.caras", faces[static_cast<int>(std::lround(eng::Random::next() * 4))]);
        fingersBack(c);
    });
    MovieClip::addClassFrameScript(L, 120, [](MovieClip& c) {
        if (auto logo = clipAt(c, "logoTessal")) logo->play();
    });
    MovieClip::addClassFrameScript(L, 136, [](MovieClip&) {
        raiseSoundEvent(eng::Random::next() < 0.5 ? "SFX_transition1" : "SFX_transition2");
    });
    MovieClip::addClassFrameScript(L, 179, [](MovieClip& c) { c.stop(); });
}

void registerRig() {
    MovieClip::addClassFrameScript("CharactersMC", 1, [](MovieClip& c) { c.stop(); });
    MovieClip::addClassFrameScript("CharactersMC", 2, [](MovieClip& c) { show(c, "dedoIzq.caras", "MiraAbajo"); });
}

}  // namespace

bool registerLoops(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = path + ": malformed JSON at byte " + std::to_string(e.byte) + " (" + e.what() + ")";
        return false;
    }
    for (auto& [cls, segments] : doc.items()) {
        for (auto& [label, seg] : segments.items()) {
            if (!seg.is_array() || seg.size() != 3 || !seg[1].is_number_integer() || !seg[2].is_string() ||
                (seg[2] != "loop" && seg[2] != "hold")) {
                error = path + ": " + cls + "." + label + ": expected [first, last, \"loop\" or \"hold\"]";
                return false;
            }
            bool loop = seg[2] == "loop";
            std::string lbl = label;
            MovieClip::addClassFrameScript(cls, seg[1].get<int>(), [lbl, loop](MovieClip& c) {
                if (loop) c.gotoAndPlay(lbl);
                else c.stop();
            });
        }
    }
    return true;
}

void raiseSoundEvent(const std::string& name) {
    if (auto* stage = eng::Stage::current()) stage->named.emit(name);
}

void registerFrameScripts() {
    static bool done = false;
    if (done) return;
    done = true;
    registerLoader();
    registerRig();
}

}  // namespace game
