#include "game/shell/FrameScripts.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/DataFile.h"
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

// A uniform whole number from 0 to n.
int randomUpTo(int n) { return std::min(n, static_cast<int>(eng::Random::next() * (n + 1))); }

// Plays on from `frame`; frames 0 and 1 both mean the first frame, where a clip that
// is already there just plays on (jumping back to it would run its script again).
void playFrom(MovieClip& c, int frame) {
    if (frame <= 1 && c.currentFrame() == 1) c.play();
    else c.gotoAndPlay(std::max(1, frame));
}

void playOnFromLabel(const std::string& cls, int frame, const std::string& label) {
    MovieClip::addClassFrameScript(cls, frame, [label](MovieClip& c) { c.gotoAndPlay(label); });
}

void stopAt(const std::string& cls, int frame) {
    MovieClip::addClassFrameScript(cls, frame, [](MovieClip& c) { c.stop(); });
}

// Starts the clip at a random frame from 0 to `last`, so that costumes side by side do
// not move in step.
void randomStart(const std::string& cls, int last) {
    MovieClip::addClassFrameScript(cls, 1, [last](MovieClip& c) { playFrom(c, randomUpTo(last)); });
}

// Buttons rest on their first frame, where their caption lets taps through to them.
void registerButtons() {
    for (const char* cls : {"BotonMC", "botonIntermedio", "SmallBTMC"}) {
        const bool holds = std::string(cls) != "SmallBTMC";
        MovieClip::addClassFrameScript(cls, 1, [holds](MovieClip& c) {
            if (auto label = c.getDescendant("label")) label->setTouchEnabled(false);
            if (holds) c.stop();
        });
    }
}

// The daily gift: waits on frame 1, starts its idle loop at a random point, loops it,
// and holds once the card is shown.
void registerGift() {
    const std::string R = "RegaloMC";
    stopAt(R, 1);
    MovieClip::addClassFrameScript(R, 23, [](MovieClip& c) {
        c.gotoAndPlay(static_cast<int>(std::lround(70 * eng::Random::next() + 25)));
    });
    playOnFromLabel(R, 135, "loop");
    stopAt(R, 205);
}

}  // namespace

void registerCostumeScripts() {
    // The meme costume shows one of its six faces, a new pick each time it is built.
    MovieClip::addClassFrameScript("MemeFaceMC", 1, [](MovieClip& c) {
        int face = 1 + randomUpTo(5);
        if (face == 1) c.stop();
        else c.gotoAndStop(face);
    });
    // Face set 1, the screen faces. The loop starts each cycle at a new random point.
    randomStart("ScreenFaceLoopMC", 59);
    MovieClip::addClassFrameScript("ScreenFaceLoopMC", 115, [](MovieClip& c) { c.gotoAndPlay(1); });
    // The waiting face picks one of its four moods and skips a random part of each.
    MovieClip::addClassFrameScript("ScreenFaceWaitMC", 1, [](MovieClip& c) { playFrom(c, 100 * randomUpTo(3)); });
    for (int f : {101, 200, 300})
        MovieClip::addClassFrameScript("ScreenFaceWaitMC", f, [f](MovieClip& c) {
            int ahead = randomUpTo(39);
            if (ahead > 0) c.gotoAndPlay(f + ahead);
        });
    // Headband layer 1.
    randomStart("StreamBandMC", 11);
    playOnFromLabel("StreamBandMC", 15, "idle");
    playOnFromLabel("StreamBandMC", 21, "idle");
    stopAt("StreamBandMC", 40);
    playOnFromLabel("StreamBandMC", 55, "gana");
    // The costume of roster id 50.
    randomStart("DanceMC", 11);
    playOnFromLabel("DanceMC", 15, "Idle");
    stopAt("DanceMC", 34);
    playOnFromLabel("DanceMC", 58, "Gana");
}

bool registerLoops(const std::string& path, std::string& error) {
    std::string text, why;
    if (eng::DataFile::read(path, text, why) != eng::DataFile::Read::Done) {
        error = path + ": cannot be read";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = path + ": malformed JSON at byte " + std::to_string(e.byte) + " (" + e.what() + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = path + ": malformed JSON (" + e.what() + ")";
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
    registerLoader();
    registerRig();
    registerCostumeScripts();
    registerButtons();
    registerGift();
}

}  // namespace game
