/*
 * Lets the player browse characters one group at a time and buy the locked ones. Choosing a group
 * rebuilds the thumbnails; after that, each update works out where the strip stands, which
 * thumbnail is centred and what the label and unlock button show. Touch handlers mostly record the
 * finger and a target, and apart from a drag, which moves the strip directly, motion happens in
 * update. The strip's x is the shared state: at x = -i * sepX thumbnail i is centred, and scale,
 * sound, label and purchase follow from it. init needs the screen to be owned by a shared_ptr
 * already.
 */
#include "game/screens/Gallery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/SFX.h"
#include "game/progress/RingManager.h"
#include "game/services/Analytics.h"
#include "game/shell/StringManager.h"
#include "game/skins/SkinManager.h"

namespace game {

namespace {

// Labels of the "caras" clip, from which dress draws one at random for each thumbnail.
const char* const kFaces[] = {"Idle", "MiraAdelante2", "MiraAbajo", "SePreocupa", "SeAburre", "Canchero"};

void setText(const eng::MovieClipPtr& root, const std::string& path, const std::string& text) {
    if (auto t = root->get<eng::TextField>(path)) t->setText(text);
}

// Zero multipliers turn the drawing black but leave its alpha alone, so the outline remains.
// Multipliers of 1 bring the colours back, which unlock relies on when it dresses a thumbnail
// again.
void setSilhouette(const eng::DisplayObjectPtr& o, bool black) {
    if (!o) return;
    auto& c = o->colorTransform();
    c.rm = c.gm = c.bm = black ? 0 : 1;
}

}  // namespace

Gallery::Gallery(const nlohmann::json& params) : Screen(params) {
    _asset = eng::ArtLibrary::instance().createClip("GalleryMC");
    // Empty objects replace art that cannot be created, so the rest of the class can use _asset,
    // strip and comingSoon without testing them for null.
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    strip = _asset->get<eng::Container>("strip");
    if (!strip) {
        strip = std::make_shared<eng::Container>();
        _asset->addChild(strip);
    }
    comingSoon = eng::ArtLibrary::instance().create("MoreComingSoonMC");
    if (!comingSoon) comingSoon = std::make_shared<eng::Container>();
}

void Gallery::init() {
    addChild(_asset);
    auto& strings = StringManager::getInstance();
    setText(_asset, "title", strings.getString("HALL_OF_THUMBS"));
    setText(_asset, "unlockBT.label", strings.getString("UNLOCK"));
    if (auto card = std::dynamic_pointer_cast<eng::Container>(comingSoon))
        if (auto t = card->get<eng::TextField>("label")) t->setText(strings.getString("COMING_SOON"));
    RingManager::registerForTransition(_asset->get<eng::Container>("ringsCounter"));

    // Listeners hold the screen weakly: they do not keep it alive, and one that fires after it is
    // gone does nothing.
    std::weak_ptr<Gallery> weak = std::static_pointer_cast<Gallery>(shared_from_this());
    auto tap = [&](const char* name, void (Gallery::*fn)()) {
        auto bt = _asset->getDescendant(name);
        if (!bt) return eng::Subscription{};
        return bt->on(eng::EventType::Tap, [weak, fn](eng::Event&) {
            if (auto self = weak.lock()) ((*self).*fn)();
        });
    };
    groupTap_ = tap("groupBT", &Gallery::nextGroup);
    unlockTap_ = tap("unlockBT", &Gallery::unlock);
    if (auto home = _asset->getDescendant("homeBT"))
        homeTap_ = home->on(eng::EventType::Tap, [weak](eng::Event&) {
            if (auto self = weak.lock()) self->goToScreen("Menu");
        });
    // Drags are taken from the whole stage, so one may begin beside the thumbnails and goes on
    // when the finger leaves them.
    if (auto* stage = getStage()) {
        beginSub_ = stage->touchesBegin.connect([weak](int id, eng::Point p) {
            if (auto self = weak.lock()) self->press(id, self->localX(p));
        });
        moveSub_ = stage->touchesMove.connect([weak](int id, eng::Point p) {
            if (auto self = weak.lock()) self->moveTo(id, self->localX(p));
        });
        endSub_ = stage->touchesEnd.connect([weak](int id, eng::Point) {
            if (auto self = weak.lock()) self->release(id);
        });
    }
    // Must agree with unlockShown, which starts false: updateButtons touches the button only when
    // that flag changes, so one left visible here would stay beside an unlocked character.
    for (const char* name : {"unlockBT", "priceIcon"})
        if (auto o = _asset->getDescendant(name)) o->setVisible(false);
    nextGroup();
    // A drag measures its speed against lastX, so the first frame must not compare with 0 if the
    // art places the strip elsewhere.
    lastX = strip->getX();
}

double Gallery::localX(eng::Point stagePoint) const { return _asset->globalToLocal(stagePoint).x; }

void Gallery::nextGroup() {
    auto& roster = SkinManager::getInstance();
    std::vector<SkinPtr> set;
    // At most one full turn: the pseudo-group of all characters is never empty.
    for (int tries = 0; tries <= SkinManager::groupCant && set.empty(); ++tries) {
        // Cycles through -1, 0, ... groupCant - 1 and back to -1. The initial -2 gives 0 %
        // (groupCant + 1) - 1 = -1, so the first call lands on the group of all characters.
        skinGroup = (skinGroup + 2) % (SkinManager::groupCant + 1) - 1;
        set = roster.getAllSkins(skinGroup);
    }
    thumbs.clear();
    for (auto& skin : set) thumbs.push_back({skin, nullptr});
    rebuildStrip();
    currentSkin = thumbs.empty() ? nullptr : thumbs.front().skin;
    // A pending glide aimed at a place in the former group's strip.
    xTo = NO_TARGET;
    setText(_asset, "groupBT.label", roster.getGroupName(skinGroup));
    Efecto::jumpRememberScale(strip);
    Efecto::jumpRememberScale(_asset->getDescendant("groupBT"));
}

// The scale is 1.8 at the centre and falls to 1 at a distance of about 133 units: (300 - 133.3) /
// 166.7 = 1. With thumbnails 170 apart, the neighbours of a centred one are at normal size.
double Gallery::thumbScale(const eng::DisplayObject& clip) const {
    double d = std::abs(clip.getX() - std::abs(strip->getX()));
    return std::clamp((300 - d) / (300 / 1.8), 1.0, 1.8);
}

void Gallery::rebuildStrip() {
    // The old listeners carry indices into the former thumbs, so they go before new clips are
    // made.
    thumbSubs_.clear();
    strip->removeChildren();
    std::weak_ptr<Gallery> weak = std::static_pointer_cast<Gallery>(shared_from_this());
    for (size_t i = 0; i < thumbs.size(); ++i) {
        auto clip = eng::ArtLibrary::instance().createClip("ThumbnailMC");
        if (!clip) clip = std::make_shared<eng::MovieClip>();
        clip->gotoAndStop("gallery");
        clip->setPosition(static_cast<double>(i) * sepX, STRIP_Y);
        clip->userData()["id"] = thumbs[i].skin->id;
        thumbs[i].clip = clip;
        dress(thumbs[i]);
        strip->addChild(clip);
        thumbSubs_.push_back(clip->on(eng::EventType::TouchEnd, [weak, i](eng::Event& e) {
            if (auto self = weak.lock()) self->releaseOn(i, self->localX(e.stage));
        }));
    }
    // The card takes the place after the last character, x = 850 for five of them. A drag can pull
    // it to the centre, but update then brings the strip back to the last character.
    comingSoon->setPosition(sepX * static_cast<double>(thumbs.size()), STRIP_Y);
    strip->addChild(comingSoon);
}

void Gallery::dress(const Thumb& t) {
    const Skin& skin = *t.skin;
    auto costume = t.clip->get<eng::MovieClip>("sombrero");
    if (costume) {
        // A costume not drawn yet shows the bare thumb rather than another's costume.
        costume->setVisible(costume->hasLabel(skin.frame));
        costume->gotoAndStop(skin.frame);
    }
    auto finger = t.clip->get<eng::MovieClip>("dedo");
    if (finger) finger->gotoAndStop(skin.handFrame);
    if (auto face = t.clip->get<eng::MovieClip>("caras")) {
        // The draw is scaled to an index: 0.5 * 6 = 3 gives "SePreocupa".
        face->gotoAndPlay(kFaces[static_cast<size_t>(eng::Random::next() * std::size(kFaces))]);
        face->setVisible(!skin.locked);
    }
    setSilhouette(finger, skin.locked);
    setSilhouette(costume, skin.locked);
}

// The first finger owns the drag until its release; others are ignored meanwhile. Strip and finger
// positions are both stored, so moveTo computes from the start of the drag and adds up no rounding
// errors.
void Gallery::press(int touchId, double x) {
    if (dragId_ >= 0) return;
    dragId_ = touchId;
    lastTouchX = x;
    dragFingerX_ = x;
    dragStripX_ = strip->getX();
    dragMinX_ = -strip->getBounds(_asset.get()).w;
    drag = true;
}

void Gallery::moveTo(int touchId, double x) {
    if (!drag || touchId != dragId_) return;
    strip->setX(std::clamp(dragStripX_ + x - dragFingerX_, dragMinX_, 0.0));
}

void Gallery::release(int touchId) {
    if (touchId != dragId_) return;
    dragId_ = -1;
    drag = false;
}

// A release within 30 units of the press counts as a tap and sets the glide's target: thumbnail 3
// stands at 510, so xTo becomes -510. A longer move is a drag and cancels the glide.
void Gallery::releaseOn(size_t index, double x) {
    if (index >= thumbs.size()) return;
    if (std::abs(x - lastTouchX) < 30) {
        xTo = -thumbs[index].clip->getX();
        click = true;
    } else {
        click = false;
    }
}

void Gallery::update() {
    if (glow) {
        glow->setRotation(glow->getRotation() + 5);
        // The glow's alpha reaches 0 at the end of its shrinking tween, and it is dropped here.
        if (glow->getAlpha() <= 0) {
            glow->removeFromParent();
            glow.reset();
        }
    }
    speed = std::clamp(speed, -60.0, 60.0);
    double n = static_cast<double>(thumbs.size());
    double x = strip->getX();
    if (!drag) {
        x += speed;
        speed *= 0.9;
        x = std::clamp(x, -(n - 1) * sepX, 0.0);
    } else {
        // While dragging, speed is the distance moved since the last frame, so on release the
        // strip flies on at the finger's pace, up to 60 a frame.
        speed = x - lastX;
    }
    lastX = x;
    // Once the coasting is slow, the speed is steered towards the nearest thumbnail. At x = -200
    // and speed 0 the rest is -170, so speed becomes 30 * 0.3 = 9, cut to 8. The next frame damps
    // that to 7.2, below the threshold, so the snap carries on.
    if (!drag && !click && std::abs(speed) < 8) {
        double rest = std::round(x / sepX) * sepX;
        speed += (rest - x - speed) * 0.3;
        speed = std::clamp(speed, -8.0, 8.0);
    }
    if (click && xTo != NO_TARGET) {
        x += (xTo - x) * 0.3;
        // The target is a whole number, so comparing the rounded x ends the glide within half a
        // unit; the snap covers the remainder.
        if (std::round(x) == xTo) {
            xTo = NO_TARGET;
            click = false;
        }
    }
    strip->setX(x);
    // Needs the strip at its new x, which thumbScale reads.
    for (auto& t : thumbs) t.clip->setScale(thumbScale(*t.clip));
    if (thumbs.empty()) return;
    // x = -400 gives -round(-2.35) = 2. The limits matter during a drag, which can pull the strip
    // beyond the last thumbnail.
    size_t centred = static_cast<size_t>(std::min(std::max(-std::round(x / sepX), 0.0), n - 1));
    // Rasters made ahead: of the thumbnails about to come into view, and of the centre's
    // neighbours as drawn large once they reach it.
    if (auto* stage = getStage())
        for (size_t i = centred < 4 ? 0 : centred - 4; i <= centred + 4 && i < thumbs.size(); ++i) {
            if (i == centred) continue;
            const auto& clip = thumbs[i].clip;
            double s = i + 1 == centred || i == centred + 1 ? 1.8 : 1.0;
            stage->drawSoon(clip, strip->globalMatrix() * eng::Matrix::fromTransform(clip->getX(), clip->getY(), s, s, 0));
        }
    if (thumbs[centred].skin != currentSkin) {
        currentSkin = thumbs[centred].skin;
        SFX::playSound("SFX_clack");
    }
    updateButtons();
}

void Gallery::updateButtons() {
    bool locked = currentSkin && currentSkin->locked;
    setText(_asset, "label", !currentSkin ? "" : locked ? std::to_string(currentSkin->cost) : currentSkin->name);
    if (auto icon = _asset->getDescendant("priceIcon")) icon->setVisible(locked);
    // Show and hide start only on a change; this runs every frame and would otherwise restart them
    // each time.
    if (locked == unlockShown) return;
    unlockShown = locked;
    auto bt = _asset->getDescendant("unlockBT");
    if (locked) {
        eng::Point rest = Efecto::restScale(bt);
        Efecto::show(bt, rest.x, rest.y);
    }
    else Efecto::hide(bt);
}

void Gallery::unlock() {
    if (!currentSkin || !currentSkin->locked) return;
    auto& roster = SkinManager::getInstance();
    // A refused purchase leaves everything as it was.
    if (!roster.buySkin(currentSkin->id)) return;
    // The roster rebuilds itself on a purchase; the strip keeps its own records.
    currentSkin->locked = false;
    if (auto amount = _asset->get<eng::TextField>("ringsCounter.ringsAmount"))
        amount->setText(std::to_string(RingManager::getRings()));
    auto it = std::find_if(thumbs.begin(), thumbs.end(), [&](const Thumb& t) { return t.skin == currentSkin; });
    if (it != thumbs.end()) {
        // Dressing again removes the silhouette and shows the face. The unlock button goes away at
        // the next update, which sees the cleared flag.
        dress(*it);
        Efecto::jump(it->clip, thumbScale(*it->clip));
    }
    showGlow();
    SFX::playSound("SFX_trompetas");
    auto& analytics = Analytics::getInstance();
    analytics.logEvent("BuyCharacter", "Gallery", currentSkin->name, 1);
    analytics.logEvent("Characters", "UnlockedCount", "", roster.getUnlockedCount());
}

void Gallery::showGlow() {
    if (glow) {
        eng::Tween::killTweensOf(glow.get());
        glow->removeFromParent();
    }
    glow = eng::ArtLibrary::instance().create("ResplandorMC");
    if (!glow) return;
    // The centred thumbnail's own x and the strip's cancel out, so it stands at x = 0 in _asset.
    glow->setPosition(0, strip->getY() + STRIP_Y);
    // Must be above 0, or update would remove the glow before it had grown.
    glow->setAlpha(0.1);
    glow->setScale(0.1);
    glow->setRotation(0);
    glow->setTouchEnabled(false);
    // Taking the strip's index puts the glow right behind the thumbnails.
    int at = _asset->getChildIndex(strip.get());
    _asset->addChildAt(glow, at < 0 ? 0 : static_cast<size_t>(at));
    eng::Tween::Options grow;
    std::weak_ptr<eng::DisplayObject> weak = glow;
    grow.onComplete = [weak] {
        if (auto g = weak.lock()) eng::Tween::to(g, 0.5, {{"scaleX", 0.1}, {"scaleY", 0.1}, {"alpha", 0}});
    };
    eng::Tween::to(glow, 0.5, {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}}, std::move(grow));
}

void Gallery::destroy() {
    beginSub_.reset();
    moveSub_.reset();
    endSub_.reset();
    groupTap_.reset();
    unlockTap_.reset();
    homeTap_.reset();
    thumbSubs_.clear();
    if (glow) eng::Tween::killTweensOf(glow.get());
    removeChild(_asset.get());
}

}  // namespace game
