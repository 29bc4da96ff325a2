/*
 * Turns the numbers of a match into widths, frames and texts of named parts of the match art.
 * setAsset() has to come first, since it stores the art that the other calls search by path; a
 * part that is not found is skipped. The bars keep no numbers of their own: updateHealth() sizes
 * the health bar, and updateRecoil() reads that width back and lets the recoil bar trail it. Big
 * messages run on tweens and hide themselves later.
 */
#include "game/levels/others/HUD.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "game/levels/Level.h"
#include "game/shell/StringManager.h"

namespace game {

using eng::MovieClip;
using eng::MovieClipPtr;

namespace {
MovieClipPtr clip(const MovieClipPtr& root, const std::string& path) {
    return root ? root->get<MovieClip>(path) : nullptr;
}

bool isLeft(const std::string& thumbName) { return thumbName == "dedoIzq"; }
}  // namespace

double HUD::widthOf(const eng::DisplayObject& o) { return std::abs(o.getScaleX()) * o.localBounds().w; }

// Works from the unscaled width: a part 200 wide asked for 50 gets scale 0.25, or -0.25 if it was
// mirrored. A negative request becomes 0.
void HUD::setWidth(eng::DisplayObject& o, double w) {
    double natural = o.localBounds().w;
    if (natural <= 0) return;  // nothing drawn on this frame: nothing to scale
    o.setScaleX(std::copysign(std::max(0.0, w) / natural, o.getScaleX()));
}

void HUD::setAsset(const MovieClipPtr& asset, const std::string& nameLeft, const std::string& nameRight) {
    _asset = asset;
    if (!_asset) return;
    // The displays rest on the device screen's edges, whatever its aspect ratio.
    auto toArt = [this](double deviceY) { return _asset->globalToLocal({0, deviceY}).y; };
    double screenH = eng::Device::screenHeight();
    if (auto top = _asset->getDescendant("hud")) {
        // Both ends of the slide are converted with the art's placement at this moment, so the art
        // must be positioned before this call.
        top->setY(toArt(-TOP_START));
        eng::Tween::Options o;
        o.delay = 0.5;
        o.ease = eng::Ease::ElasticOut;
        eng::Tween::to(top, 0.5, {{"y", toArt(0)}}, o);
    }
    if (auto bottom = _asset->getDescendant("frontHud")) {
        bottom->setY(toArt(screenH + BOTTOM_START));
        eng::Tween::Options o;
        o.delay = 0.5;
        o.ease = eng::Ease::BackInOut;
        eng::Tween::to(bottom, 0.5, {{"y", toArt(screenH)}}, o);
    }
    if (auto t = _asset->get<eng::TextField>("hud.nameLeft")) t->setText(nameLeft);
    if (auto t = _asset->get<eng::TextField>("hud.nameRight")) t->setText(nameRight);
    if (auto e = clip(_asset, "hud.hpLeft.energia")) e->gotoAndStop(2);
    if (auto e = clip(_asset, "hud.hpRight.energia")) e->gotoAndStop(2);
    if (auto e = _asset->getDescendant("hud.hpRight.energia2")) e->setVisible(false);
}

void HUD::updateSide(const std::string& side, double health, double start) {
    // The 0.01 keeps a full bar's ratio just under 1; at exactly 1 the fraction taken below would
    // be 0 and the bar would show empty. Health 150 with start 100 gives 1.49985: two bars, the
    // front one about half of HEALTH_WIDTH.
    double ratio = std::max(0.0, health) / (start + 0.01);
    int bars = static_cast<int>(std::ceil(ratio));
    if (auto e = clip(_asset, "hud." + side + ".energia")) {
        // The frame first: the empty frame 1 has no width to scale.
        e->gotoAndStop(bars + 1);
        setWidth(*e, HEALTH_WIDTH * (ratio - std::floor(ratio)));
    }
    if (auto e2 = clip(_asset, "hud." + side + ".energia2")) {
        e2->gotoAndStop(bars);
        e2->setVisible(bars > 1);
    }
}

void HUD::updateHealth(double left, double right) {
    updateSide("hpLeft", left, Level::HEALTH_START_L);
    updateSide("hpRight", right, Level::HEALTH_START_R);
}

void HUD::update(double fuerzaLeft, double fuerzaRight) {
    // Strength runs on a scale of 100, so 50 gives 139.9 units. Expects at most 100, as no upper
    // limit is applied here.
    if (auto f = _asset ? _asset->getDescendant("hud.hpLeft.fuerza") : nullptr)
        setWidth(*f, FUERZA_WIDTH * fuerzaLeft / 100);
    if (auto f = _asset ? _asset->getDescendant("hud.hpRight.fuerza") : nullptr)
        setWidth(*f, FUERZA_WIDTH * fuerzaRight / 100);
}

void HUD::updateRecoil(bool leftSide) {
    if (!_asset) return;
    std::string side = leftSide ? "hud.hpLeft." : "hud.hpRight.";
    auto recoil = _asset->getDescendant(side + "recoil");
    auto energia = _asset->getDescendant(side + "energia");
    if (!recoil || !energia) return;
    double w = widthOf(*recoil);
    // Closes a tenth of the gap per call, so the speed depends on how often it is called: from 300
    // towards 200 it goes 290, 281, 272.9. It grows instead if the health bar is the wider one.
    setWidth(*recoil, w + (widthOf(*energia) - w) / 10);
}

void HUD::resetHud(int cantLeft, int cantRight) {
    static const char* titles[] = {"ROUND_1", "ROUND_2", "ROUND_3"};
    // The rounds already decided pick the next title: 1-1 gives index 2, ROUND_3. The clamp keeps
    // the index inside the table.
    int decided = std::clamp(cantLeft + cantRight, 0, 2);
    if (auto t = _asset ? _asset->get<eng::TextField>("frontHud.rounds.roundTXT") : nullptr)
        StringManager::getInstance().setLabel(titles[decided], *t);
    // A side's frame breaks when the other side has won a round, hence the crossed counters.
    if (auto f = clip(_asset, "hud.hpLeft.healthFrame")) f->gotoAndStop(cantRight > 0 ? "round2roto" : "normal");
    if (auto f = clip(_asset, "hud.hpRight.healthFrame")) f->gotoAndStop(cantLeft > 0 ? "round2roto" : "normal");
    if (auto e = _asset ? _asset->getDescendant("hud.hpLeft.energia") : nullptr) setWidth(*e, HEALTH_WIDTH);
    if (auto e = _asset ? _asset->getDescendant("hud.hpRight.energia") : nullptr) setWidth(*e, HEALTH_WIDTH);
}

void HUD::updateCircles(int cantLeft, int cantRight, bool perfect) {
    struct Circle {
        const char* name;
        int wins;
        int needed;
    };
    // At 1-0 the first left circle qualifies; at 2-0 both do, but the first has already moved on,
    // so `perfect` styles just the newest win.
    const Circle circles[] = {
        {"hud.win1left", cantLeft, 1}, {"hud.win2left", cantLeft, 2},
        {"hud.win1right", cantRight, 1}, {"hud.win2right", cantRight, 2}};
    for (const auto& c : circles) {
        auto circle = clip(_asset, c.name);
        // A lit circle has left its first frame and is never lit again.
        if (circle && c.wins >= c.needed && circle->currentFrame() == 1)
            circle->gotoAndPlay(perfect ? "perfect" : "winner");
    }
}

void HUD::showFirstHit(const std::string& thumbName) {
    bool left = isLeft(thumbName);
    auto counter = clip(_asset, left ? "HitCountLeft" : "HitCountRight");
    if (!counter) return;
    if (auto w = counter->get<MovieClip>("widget")) {
        w->gotoAndStop(left ? "FirstLeft" : "FirstRight");
        StringManager::getInstance().setLabels(*w, {{"first", "HIT_FIRST"}, {"hit", "HIT_HIT"}});
    }
    counter->play();
}

void HUD::updateHitCount(const std::string& thumbName, int count) {
    if (count < 2) return;
    bool left = isLeft(thumbName);
    auto counter = clip(_asset, left ? "HitCountLeft" : "HitCountRight");
    if (!counter) return;
    if (auto w = counter->get<MovieClip>("widget")) {
        w->gotoAndStop(left ? "left" : "right");
        if (auto t = w->get<eng::TextField>("label")) t->setText(std::to_string(count));
        StringManager::getInstance().setLabels(*w, {{"hits", "HITS"}});
    }
    // A count that rises while the counter is still up bumps it again.
    if (counter->currentFrame() >= 5) counter->gotoAndPlay(5);
    else counter->play();
}

void HUD::showMessage(const std::string& label) {
    auto msg = clip(_asset, "carteles");
    if (!msg) return;
    // Stops the tweens of a message still showing, whose closing step would otherwise hide this
    // one.
    eng::Tween::killTweensOf(msg.get());
    msg->gotoAndStop(label);
    // The rows the art draws in English, by frame label; the rest read alike in every language.
    static const std::map<std::string, std::vector<std::string>> rows = {
        {"finalRound", {"FINAL_ROUND_1", "FINAL_ROUND_2"}}, {"fight", {"FIGHT"}}};
    if (auto it = rows.find(label); it != rows.end())
        for (size_t i = 0; i < it->second.size(); ++i) {
            const std::string row = std::to_string(i);
            // Row 0 of finalRound fills shadow0 and face0 with FINAL_ROUND_1, row 1 the pair
            // numbered 1.
            StringManager::getInstance().setLabels(*msg, {{"shadow" + row, it->second[i]}, {"face" + row, it->second[i]}});
        }
    msg->setAlpha(0);
    msg->setVisible(true);
    if (auto* parent = msg->getParent()) parent->setChildIndex(msg.get(), parent->numChildren() - 1);
    eng::Tween::Options in;
    in.ease = eng::Ease::ElasticOut;
    // The callbacks hold the clip weakly, since one may run after the art is gone.
    std::weak_ptr<MovieClip> weak = msg;
    in.onComplete = [weak] {
        auto m = weak.lock();
        if (!m) return;
        eng::Tween::Options out;
        out.onComplete = [weak] {
            if (auto m2 = weak.lock()) m2->setVisible(false);
        };
        // Leaves the scale at 2, so the next message shrinks to 1 from there while it fades in.
        eng::Tween::to(m, 0.3, {{"scaleX", 2}, {"scaleY", 2}, {"alpha", 0}}, out);
    };
    eng::Tween::to(msg, 0.7, {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}}, in);
}

void HUD::fakeOnlineUpdate(const std::string& state) {
    double now = eng::Clock::now();
    // Steps scale with the clock time since the last call: 50 units give delta 0.5, so s is about
    // 4.2, p 8.4 and d 6.0.
    delta = (now - time) / 100;
    time = now;
    if (!_asset) return;
    double s = 0.03 * delta * FUERZA_WIDTH;
    double p = 0.06 * delta * FUERZA_WIDTH;
    double d = 0.04 * delta * HEALTH_WIDTH;
    auto fl = _asset->getDescendant("hud.hpLeft.fuerza");
    auto fr = _asset->getDescendant("hud.hpRight.fuerza");
    auto hl = _asset->getDescendant("hud.hpLeft.energia");
    auto hr = _asset->getDescendant("hud.hpRight.energia");
    auto grow = [](const eng::DisplayObjectPtr& o, double by) {
        if (o) setWidth(*o, widthOf(*o) + by);
    };
    // Nudges the bars from their present widths instead of setting them from match numbers. A
    // capital letter drains strength at twice the lower-case rate and the opposite side's health
    // as well: "R" takes from the right strength and the left health.
    if (state == "n") {
        grow(fl, s);
        grow(fr, s);
    } else if (state == "l") {
        grow(fr, -s);
    } else if (state == "r") {
        grow(fl, -s);
    } else if (state == "R") {
        grow(fr, -p);
        grow(hl, -d);
    } else if (state == "L") {
        grow(fl, -p);
        grow(hr, -d);
    }
    // Growth has no upper bound of its own, so repeated "n" steps are cut back to the full width
    // here.
    auto clampTo = [](const eng::DisplayObjectPtr& o, double max) {
        if (o) setWidth(*o, std::clamp(widthOf(*o), 0.0, max));
    };
    clampTo(fl, FUERZA_WIDTH);
    clampTo(fr, FUERZA_WIDTH);
    clampTo(hl, HEALTH_WIDTH);
    clampTo(hr, HEALTH_WIDTH);
}

}  // namespace game
