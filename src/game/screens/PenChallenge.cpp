/*
 * Runs a speed test in which the player clicks a pen a set number of times against the clock.
 * hitBegin starts the clock on the first press and animates the press, hitEnd counts the click on
 * release, and the release that reaches countTop calls endRun. That rounds the time, lets
 * recordTime store and post the best, and shows the result. startTime doubles as the state of the
 * run: while it is empty the pen may be changed and releases are ignored. step moves the hand and
 * drains the bar from countClick.
 */
#include "game/screens/PenChallenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Settings.h"
#include "engine/TextField.h"
#include "engine/Value.h"
#include "game/levels/others/HUD.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {
// Store keys count pens from 0, while the leaderboard settings count from 1: the first pen uses
// bestTime0 and leaderboardPen1.
std::string keyOf(int pen) { return "bestTime" + std::to_string(pen); }

std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f s", t);
    return buf;
}

void setText(const eng::MovieClipPtr& root, const char* path, const std::string& s) {
    if (auto t = root->get<eng::TextField>(path)) t->setText(s);
}

// Puts the nth pen of the rack on its own frame n and halts the rack. The constructor both
// registers this as a frame script and calls it directly, so the pens are right before the rack
// has ever played.
void setPens(eng::MovieClip& rack) {
    for (int i = 1; i <= PenChallenge::PENS; ++i)
        if (auto pen = rack.get<eng::MovieClip>("pen" + std::to_string(i))) pen->gotoAndStop(i);
    rack.stop();
}
}  // namespace

PenChallenge::PenChallenge(const nlohmann::json& params) : MiniGame("FastTappingMC", params) {
    // The pen rests on the last frame of its click animation until the first press.
    if (auto click = _asset->get<eng::MovieClip>("mano.click")) click->gotoAndStop(click->totalFrames());
    for (const char* hidden : {"hud.barra.fuerza", "hud.barra.energia2"})
        if (auto o = _asset->getDescendant(hidden)) o->setVisible(false);
    if (auto e = _asset->get<eng::MovieClip>("hud.barra.energia")) e->gotoAndStop(2);
    if (auto rack = _asset->get<eng::MovieClip>("mesa.lapiceros")) {
        rack->addFrameScript(1, setPens);
        setPens(*rack);
    }
    auto& strings = StringManager::getInstance();
    if (auto t = _asset->get<eng::TextField>("mesa.labelBest")) strings.setLabel("BEST_TIME", *t);
    if (auto t = _asset->get<eng::TextField>("mesa.labelYour")) strings.setLabel("YOUR_TIME", *t);
    setText(_asset, "mesa.yourTime", "");
    showBest();
    showPen();
    passTouches({"hud", "HitCount", "newRecord"});
    // The table presses like the rest of its half; only its rack is a control.
    if (auto mesa = _asset->get<eng::Container>("mesa"))
        for (auto& part : mesa->children())
            if (part->getName() != "lapiceros") passTouches(*part);
}

void PenChallenge::init() {
    MiniGame::init();
    if (auto rack = _asset->getDescendant("mesa.lapiceros")) {
        // The handler keeps a weak pointer, so the subscription does not keep the screen alive.
        // shared_from_this needs an owning shared_ptr, which does not exist yet in the
        // constructor; that is why the wiring is done here.
        std::weak_ptr<PenChallenge> weak = std::static_pointer_cast<PenChallenge>(shared_from_this());
        rackTap_ = rack->on(eng::EventType::Tap, [weak](eng::Event&) {
            if (auto self = weak.lock()) self->onLapicero();
        });
    }
}

void PenChallenge::destroy() {
    MiniGame::destroy();
    rackTap_.reset();
}

// Returns nothing for a pen without a stored time, which showBest turns into a blank label and
// recordTime into an automatic record.
std::optional<double> PenChallenge::storedTime(int pen) {
    auto& store = Tessal::getInstance();
    if (!store.existSO(keyOf(pen))) return std::nullopt;
    return eng::toReal(store.loadSO(keyOf(pen)));
}

void PenChallenge::showBest() {
    auto best = storedTime(currentPen);
    setText(_asset, "mesa.bestTime", best ? seconds(*best) : "");
}

void PenChallenge::showPen() {
    for (const char* body : {"mano.click.body", "hud.pen.body"})
        if (auto b = _asset->get<eng::MovieClip>(body)) b->gotoAndStop(currentPen + 1);
}

void PenChallenge::onLapicero() {
    // startTime is not cleared when a run ends, so the pen stays fixed after the finish too.
    if (startTime) return;
    // From the last pen, (4 + 1) % 5 gives 0, and countTop below drops from 75 back to 15. The two
    // must change together, since hitEnd compares the clicks with countTop.
    currentPen = (currentPen + 1) % PENS;
    showPen();
    if (auto rack = _asset->get<eng::MovieClip>("mesa.lapiceros")) rack->gotoAndPlay(1);
    countTop = lapiceras[static_cast<size_t>(currentPen)];
    Tessal::getInstance().vibrate(50);
    showBest();
}

void PenChallenge::hitBegin() {
    if (!startTime) startTime = eng::Clock::now();
    Tessal::getInstance().vibrate(20);
    if (auto t = thumb()) t->gotoAndPlay("Golpea");
    // Alternates two looks and two pairs of sounds. The first press turns the phase to true and
    // plays SFX_pen1a, and its release SFX_pen1b; the second press and release play SFX_pen1c and
    // SFX_pen1d.
    clickPhase = !clickPhase;
    if (auto click = _asset->get<eng::MovieClip>("mano.click")) click->gotoAndStop(clickPhase ? "click1" : "click2");
    raiseSoundEvent(clickPhase ? "SFX_pen1a" : "SFX_pen1c");
    swing = 0.5;
    auto counter = _asset->get<eng::MovieClip>("HitCount");
    if (!counter) return;
    auto widget = counter->get<eng::MovieClip>("widget");
    // countClick grows only on release, so it is still 0 during the whole first press, which gets
    // its own wording instead of a number.
    if (countClick == 0) {
        if (widget) {
            widget->gotoAndStop("FirstRight");
            StringManager::getInstance().setLabels(*widget, {{"first", "HIT_FIRST"}, {"hit", "HIT_HIT"}});
        }
        counter->play();
        return;
    }
    if (widget) {
        widget->gotoAndStop("right");
        // The press under way is not counted yet, hence the + 1: on the third press countClick is
        // 2 and the label reads 3.
        if (auto n = widget->get<eng::TextField>("label")) n->setText(std::to_string(countClick + 1));
        StringManager::getInstance().setLabels(*widget, {{"hits", "HITS"}});
    }
    // Once past frame 5 the counter jumps back there, so quick clicks replay its later part
    // without the opening frames.
    if (counter->currentFrame() > 5) counter->gotoAndPlay(5);
    else counter->play();
}

void PenChallenge::hitEnd() {
    // A key let go that was held before the run began is not a click.
    if (!startTime) return;
    if (auto t = thumb()) t->gotoAndPlay("Idle");
    if (auto click = _asset->get<eng::MovieClip>("mano.click")) click->play();
    Tessal::getInstance().vibrate(20);
    ++countClick;
    raiseSoundEvent(clickPhase ? "SFX_pen1b" : "SFX_pen1d");
    // The run ends on a release, so the measured time includes the last click's hold.
    if (countClick == countTop) endRun();
}

// Merges a run into the stored best of a pen. With 4.2 s stored, a run of 4.5 s gives best 4.2, no
// record, and 4200 posted; a run of 4.0 s gives a record and 4000. The best is posted and saved
// again even when the run did not beat it.
PenChallenge::Outcome PenChallenge::recordTime(int pen, double t) {
    Outcome out;
    auto stored = storedTime(pen);
    out.best = stored ? std::min(t, *stored) : t;
    out.record = t == out.best;
    // Cut to whole milliseconds; the nudge keeps 0.967 s from becoming 966 ms.
    out.posted = static_cast<long long>(std::floor(out.best * 1000 + 1e-6));
    auto& store = Tessal::getInstance();
    store.submitScore(eng::Settings::text("leaderboardPen" + std::to_string(pen + 1)), out.posted);
    store.saveSO(keyOf(pen), out.best);
    return out;
}

void PenChallenge::endRun() {
    // Input is released before the results are shown, so that further taps do not count towards a
    // finished run.
    releaseInput();
    finished = true;
    // Whole milliseconds, so that an equal time compares equal.
    double t = std::round(eng::Clock::now() - *startTime) / 1000;
    time = t;
    Outcome out = recordTime(currentPen, t);
    setText(_asset, "mesa.yourTime", seconds(t));
    setText(_asset, "mesa.bestTime", seconds(out.best));
    if (out.record) {
        if (auto rec = _asset->get<eng::MovieClip>("newRecord")) {
            rec->play();
            if (auto label = rec->get<eng::TextField>("label"))
                StringManager::getInstance().setLabel("NEW_RECORD", *label);
        }
    }
    for (const char* pen : {"hud.pen", "mano.click"})
        if (auto p = _asset->get<eng::MovieClip>(pen)) p->gotoAndPlay("clickRoto");
    raiseSoundEvent("SFX_CartoonBoing");
    Tessal::getInstance().vibrate(250);
    if (auto caras = _asset->get<eng::MovieClip>("mano.dedoIzq.caras")) caras->gotoAndPlay("Canchero");
}

void PenChallenge::showLeaderboard() {
    // Opens the board of the pen now selected, using the same one-based setting name that
    // recordTime posts to.
    Tessal::getInstance().showLeaderboard(eng::Settings::text("leaderboardPen" + std::to_string(currentPen + 1)));
}

void PenChallenge::step() {
    const double t = frameCount;
    if (auto h = hand()) {
        double target = -719 + 10 * std::sin(t / 10) - 5;
        // Covers a tenth of the remaining distance per step, so the hand glides in: at -700 with a
        // target of -724 it moves to -702.4. The height has no such easing and follows its sine
        // directly.
        h->setX(h->getX() + (target - h->getX()) * 0.1);
        h->setY(156 + 10 * std::sin(t / 20));
        h->setScale(0.68 + breath);
    }
    if (auto mesa = _asset->getDescendant("mesa")) mesa->setScale(1 + 1.5 * breath);
    auto energia = _asset->getDescendant("hud.barra.energia");
    // The recoil bar below chases the width of this one, so without it there is nothing left to
    // do.
    if (!energia) return;
    // The bar shows the clicks still to go: 5 of 15 done leaves 10/15 of HEALTH_WIDTH. The lower
    // bound keeps the width from going negative.
    HUD::setWidth(*energia, std::max(HUD::HEALTH_WIDTH / countTop * (countTop - countClick), 0.0));
    if (auto recoil = _asset->getDescendant("hud.barra.recoil")) {
        double w = HUD::widthOf(*recoil);
        // The recoil bar closes a tenth of the gap per step and so trails behind the energy bar.
        HUD::setWidth(*recoil, w + (HUD::widthOf(*energia) - w) * 0.1);
    }
}

}  // namespace game
