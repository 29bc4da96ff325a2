/*
 * Plays short effects on display objects in two ways. Shakes and pushes wait in lists that
 * update() steps and prunes, and each entry holds its target until the effect ends. Fades, tints
 * and scale changes are handed to tweens, whose callbacks hold targets weakly. The scale effects
 * all pass through replaceScalePop(), so a new one on a target takes over from the one still
 * running.
 */
#include "game/presentation/Efecto.h"

#include <cmath>
#include <unordered_map>

#include "engine/Random.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/Tween.h"

namespace game {

namespace {

std::vector<Efecto::Shake> shakeList;
std::vector<Efecto::Push> pushList;
std::optional<eng::Point> origin;
std::vector<size_t> finished;  // reused between frames

// The last scale pop of each target. A new pop replaces the running one, so that a
// hide still shrinking cannot make a target invisible after a show brought it back.
std::unordered_map<const eng::DisplayObject*, std::weak_ptr<eng::Tween>> scalePops;

const char* const REST_X = "efectoRestScaleX";
const char* const REST_Y = "efectoRestScaleY";

// Halves go up: 0.5 gives 1 and -0.5 gives 0.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

template <typename T>
void removeFinished(std::vector<T>& list) {
    // The indexes were gathered in rising order, so erasing from the back keeps the rest valid:
    // for 1 and 3, entry 3 goes first and 1 has not moved. The list must end empty because shakes
    // and pushes share it.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        list.erase(list.begin() + static_cast<long>(*it));
    finished.clear();
}

void replaceScalePop(const eng::DisplayObjectPtr& target, const eng::TweenPtr& tw) {
    auto it = scalePops.find(target.get());
    if (it != scalePops.end()) {
        auto old = it->second.lock();
        // The pointer may be a new object at a recycled address: check the tween's target.
        if (old && !old->finished() && old->target() == target) old->kill();
    }
    // Entries outlive their tweens, so past 64 the dead and finished ones are swept out. Running
    // ones stay, so 64 is not a hard limit.
    if (scalePops.size() > 64)
        std::erase_if(scalePops, [](const auto& kv) {
            auto t = kv.second.lock();
            return !t || t->finished();
        });
    scalePops[target.get()] = tw;
}

}  // namespace

void Efecto::update() {
    if (!shakeList.empty()) {
        for (size_t i = 0; i < shakeList.size(); ++i) {
            Shake& s = shakeList[i];
            double r1 = eng::Random::next(), r2 = eng::Random::next();
            if (!s.lockToZero) {
                // The jitter is centred: an amplitude of 10 gives -5 to 5. Over 5 frames it loses
                // 2 a frame, so the amplitudes are 10, 8, 6, 4 and 2.
                s.t->setPosition(s.stX + r1 * s.aX - s.aX / 2, s.stY + r2 * s.aY - s.aY / 2);
                s.aX -= s.sX;
                s.aY -= s.sY;
            } else {
                s.t->setPosition(r1 * s.aX - s.aX / 2, r2 * s.aY - s.aY / 2);
            }
            if (--s.d <= 0) {
                // The last frame puts the target back where it stood at the start, even for a
                // shake locked to zero.
                s.t->setPosition(s.stX, s.stY);
                finished.push_back(i);
            }
        }
        removeFinished(shakeList);
    }
    if (!pushList.empty()) {
        const eng::Point o = origin.value_or(eng::Point{});
        for (size_t i = 0; i < pushList.size(); ++i) {
            Push& p = pushList[i];
            double r1 = eng::Random::next(), r2 = eng::Random::next();
            p.t->setPosition(o.x + p.oX + r1 * p.oX, o.y + r2 * p.oX / 2);
            p.oX *= p.e;
            p.oY *= p.e;
            // Tested after the decay, and both axes must round to 0. An offset of 10 at 0.9 is
            // 0.52 after 28 frames and 0.47 after 29, so it ends on the 29th. The decay must be
            // below 1 for the offsets to shrink.
            if (roundHalfUp(p.oX) == 0 && roundHalfUp(p.oY) == 0) {
                p.t->setPosition(o.x, o.y);
                finished.push_back(i);
            }
        }
        removeFinished(pushList);
    }
}

void Efecto::fadeOut(const eng::ContainerPtr& target, double duration) {
    fade(target, true, WHITE, duration);
}

void Efecto::fade(const eng::ContainerPtr& target, bool out, std::uint32_t col, double duration,
                  std::function<void()> callback) {
    // Without a target the callback does not run either.
    if (!target) return;
    eng::Stage* stage = eng::Stage::current();
    if (!stage) stage = target->getStage();
    double pxW = stage ? stage->width() : 0, pxH = stage ? stage->height() : 0;
    // Twice the screen in the target's own units covers it wherever the target sits.
    eng::Matrix m = target->globalMatrix();
    // The lengths of the matrix axes give the scale even when the target is rotated. On an 800
    // wide stage, a target at scale 2 gets a cover of 2 * 800 / 2 = 800 units, 1600 on screen. A
    // zero scale counts as 1 to avoid dividing by it.
    double gsx = std::hypot(m.a, m.b), gsy = std::hypot(m.c, m.d);
    double w = 2 * pxW / (gsx > 0 ? gsx : 1), h = 2 * pxH / (gsy > 0 ? gsy : 1);
    eng::RGBA colour{((col >> 16) & 0xFF) / 255.0, ((col >> 8) & 0xFF) / 255.0, (col & 0xFF) / 255.0, 1};
    auto cover = eng::Shape::rectangle(-w / 2, -h / 2, w, h, colour);
    cover->setTouchEnabled(false);
    target->addChild(cover);
    cover->setAlpha(out ? 1 : 0);

    eng::Tween::Options opts;
    // Removed through the target, which may have been let go mid-fade.
    std::weak_ptr<eng::Container> weakTarget = target;
    std::weak_ptr<eng::Shape> weakCover = cover;
    opts.onComplete = [weakTarget, weakCover, callback = std::move(callback)] {
        auto t = weakTarget.lock();
        auto c = weakCover.lock();
        // The cover is gone before the callback runs, and the callback runs even if the target is
        // not there any more.
        if (t && c) t->removeChild(c.get());
        if (callback) callback();
    };
    eng::Tween::to(cover, duration, {{"alpha", out ? 0.0 : 1.0}}, std::move(opts));
}

void Efecto::startShake(const eng::DisplayObjectPtr& target, int frames, double amplitudeX,
                        double amplitudeY, bool lockToZero) {
    if (!target) return;
    Shake s;
    s.t = target;
    s.d = frames;
    s.aX = amplitudeX;
    s.aY = amplitudeY;
    // The loss per frame brings the amplitude to 0 just as the frames run out. The test avoids
    // dividing by a frame count of 0.
    s.sX = frames > 0 ? amplitudeX / frames : 0;
    s.sY = frames > 0 ? amplitudeY / frames : 0;
    s.stX = target->getX();
    s.stY = target->getY();
    s.lockToZero = lockToZero;
    shakeList.push_back(std::move(s));
}

void Efecto::startPush(const eng::DisplayObjectPtr& target, double offsetX, double offsetY, double decay) {
    if (!target) return;
    // Taken from the first push only and shared by all later ones, so a push that starts while its
    // target is displaced still returns to the first place.
    if (!origin) origin = eng::Point{target->getX(), target->getY()};
    Push p;
    p.t = target;
    p.e = decay;
    p.oX = offsetX;
    p.oY = offsetY;
    p.stX = target->getX();
    p.stY = target->getY();
    pushList.push_back(std::move(p));
}

void Efecto::efectoTint(const eng::DisplayObjectPtr& target, double duration) {
    if (!target) return;
    eng::Tween::Options opts;
    std::weak_ptr<eng::DisplayObject> weak = target;
    // The way back starts when the way out ends, so the whole flash lasts twice the duration: 0.2
    // for the default 0.1.
    opts.onComplete = [weak, duration] {
        if (auto t = weak.lock())
            eng::Tween::to(t, duration, {{"redOffset", 0}, {"greenOffset", 0}, {"blueOffset", 0}});
    };
    eng::Tween::to(target, duration, {{"redOffset", 255}, {"greenOffset", 255}, {"blueOffset", 255}},
                   std::move(opts));
}

void Efecto::jump(const eng::DisplayObjectPtr& target, double restScale, double duration) {
    if (!target) return;
    popTo(target, restScale, restScale, duration);
}

void Efecto::jumpRememberScale(const eng::DisplayObjectPtr& target, double duration) {
    if (!target) return;
    eng::Point rest = restScale(target);
    popTo(target, rest.x, rest.y, duration);
}

eng::Point Efecto::restScale(const eng::DisplayObjectPtr& target) {
    if (!target) return {1, 1};
    auto& mem = target->userData();
    // Both keys are written together, so testing one is enough.
    if (!mem.contains(REST_X)) {
        mem[REST_X] = target->getScaleX();
        mem[REST_Y] = target->getScaleY();
    }
    return {mem[REST_X], mem[REST_Y]};
}

void Efecto::popTo(const eng::DisplayObjectPtr& target, double restX, double restY, double duration) {
    // A mirrored target (negative horizontal scale) pops and rests mirrored; a
    // remembered rest carries its own sign.
    if (restX > 0 && target->getScaleX() < 0) restX = -restX;
    // A rest scale of 0 has no stretch to speak of; it only settles.
    if (restX != 0) target->setScaleX(target->getScaleX() * 1.1 / std::abs(restX));
    if (restY != 0) target->setScaleY(target->getScaleY() * 1.5 / restY);
    eng::Tween::Options opts;
    opts.ease = eng::Ease::ElasticOut;
    opts.elasticPeriod = 0.3 * duration;
    opts.elasticAmplitude = 0;  // the change of each scale
    auto tw = eng::Tween::to(target, duration, {{"scaleX", restX}, {"scaleY", restY}}, std::move(opts));
    replaceScalePop(target, tw);
}

void Efecto::scaleTween(const eng::DisplayObjectPtr& target, double toX, double toY, double duration,
                        std::function<void()> onComplete) {
    eng::Tween::Options opts;
    opts.onComplete = std::move(onComplete);
    auto tw = eng::Tween::to(target, duration, {{"scaleX", toX}, {"scaleY", toY}}, std::move(opts));
    replaceScalePop(target, tw);
}

void Efecto::hide(const eng::DisplayObjectPtr& target) {
    if (!target) return;
    // Called for its side effect: once the shrinking has begun, a first reading would store a
    // scale on its way to 0.
    restScale(target);
    std::weak_ptr<eng::DisplayObject> weak = target;
    scaleTween(target, 0, 0, 0.25, [weak] {
        if (auto t = weak.lock()) t->setVisible(false);
    });
}

void Efecto::show(const eng::DisplayObjectPtr& target, double scaleX, double scaleY) {
    if (!target) return;
    // Set to nothing before it becomes visible, so the old size does not flash up.
    target->setScaleX(0);
    target->setScaleY(0);
    target->setVisible(true);
    scaleTween(target, scaleX, scaleY == 0 ? scaleX : scaleY, 0.1, {});
}

const std::vector<Efecto::Shake>& Efecto::shakes() { return shakeList; }
const std::vector<Efecto::Push>& Efecto::pushes() { return pushList; }
std::optional<eng::Point> Efecto::hudOrigin() { return origin; }

// Rest scales are kept on the targets themselves, so this does not clear them.
void Efecto::resetForTests() {
    shakeList.clear();
    pushList.clear();
    origin.reset();
    scalePops.clear();
}

}  // namespace game
