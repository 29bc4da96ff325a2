/*
 * Runs the character selection for two sides that point at the shared Game::PLAYER_L and
 * Game::PLAYER_R, so the choices are still there when the next screen reads them. init binds the
 * parts of both sides before drawing either; after that, taps change a side's group, skin, control
 * or confirmation, and updateSkin and updateButtons redraw from that state. A computer side counts
 * as confirmed, and the roulette timer keeps changing its skin. Once both sides are settled,
 * closeSelection drops the taps and starts the delay whose end opens the level.
 */
#include "game/screens/Versus.h"

#include <cmath>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"
#include "game/levels/Level.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/SFX.h"
#include "game/progress/RingManager.h"
#include "game/services/Analytics.h"
#include "game/shell/Game.h"
#include "game/shell/StringManager.h"
#include "game/shell/Utils.h"
#include "game/skins/SkinManager.h"

namespace game {

namespace {
// Skipping a part that is already hidden keeps repeated updateButtons passes from starting the
// hide effect again.
void setHidden(const eng::DisplayObjectPtr& o) {
    if (o && o->isVisible()) Efecto::hide(o);
}

void setShown(const eng::DisplayObjectPtr& o) {
    if (!o || o->isVisible()) return;
    // The part comes back at its rest scale, not at whatever scale it has at this moment.
    eng::Point rest = Efecto::restScale(o);
    Efecto::show(o, rest.x, rest.y);
}

// Changes only the three colour multipliers, 0 for a silhouette and 1 for the normal colours, so
// the rest of the part's transform is kept.
void tintBlack(const eng::DisplayObjectPtr& o, bool black) {
    if (!o) return;
    eng::ColorTransform c = o->getColorTransform();
    double m = black ? 0 : 1;
    c.rm = c.gm = c.bm = m;
    o->setColorTransform(c);
}
}  // namespace

Versus::Versus(const nlohmann::json& params) : Screen(params) {
    // A missing or non-boolean value leaves the default, two human sides.
    if (params.is_object() && params.contains("pvscpu") && params["pvscpu"].is_boolean())
        _pvscpu = params["pvscpu"].get<bool>();
    _asset = eng::ArtLibrary::instance().createClip("VersusMC");
    // The empty clip stands in when the art is absent, so that init and destroy can dereference
    // _asset without a check.
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);
}

void Versus::init() {
    // The players outlive this screen, so flags left from earlier are overwritten first:
    // updateSkin and updateButtons read them from the first stepGroup on.
    Game::PLAYER_L->ai = false;
    Game::PLAYER_R->ai = _pvscpu;
    // The arrows start hidden; updateButtons brings them in for a human side with more than one
    // character to choose from.
    for (const char* arrow : {"dedoLeftNext", "dedoLeftPrev", "dedoRightNext", "dedoRightPrev"})
        if (auto a = _asset->getDescendant(arrow)) a->setVisible(false);
    if (auto setRight = _asset->get<eng::MovieClip>("setRight")) setRight->gotoAndStop(2);

    const char* names[2] = {"Left", "Right"};
    const char* rig[2] = {"Izq", "Der"};
    // Both sides are bound before the first stepGroup, because its updateButtons call reads the
    // player of each side, not just of the one stepped.
    for (int i = 0; i < 2; ++i) {
        Side& s = sides[i];
        const std::string n = names[i];
        s.tplayer = i == 0 ? Game::PLAYER_L : Game::PLAYER_R;
        s.dedo = _asset->get<eng::MovieClip>(std::string("manos.dedo") + rig[i]);
        s.brazo = _asset->get<eng::MovieClip>(std::string("manos.brazo") + rig[i]);
        s.confirm = s.boton = _asset->getDescendant("confirm" + n);
        s.nombreLabel = _asset->get<eng::TextField>(i == 0 ? "nombre1p" : "nombre2p");
        s.sel = _asset->get<eng::MovieClip>("selected" + n);
        s.setGroup = _asset->get<eng::MovieClip>("set" + n);
        s.groupLabel = _asset->get<eng::TextField>("set" + n + ".label" + n);
        s.next = _asset->getDescendant("dedo" + n + "Next");
        s.prev = _asset->getDescendant("dedo" + n + "Prev");
        s.toggleAi = _asset->get<eng::MovieClip>("toggleAI" + n);
        // A computer side has nobody to confirm it, so it counts as confirmed from the start and
        // the left side's confirmation alone closes the selection.
        s.isConfirmed = i == 1 && _pvscpu;
    }
    auto& strings = StringManager::getInstance();
    strings.setLabels(*_asset, {{"confirmDouble.label", "FIGHT"}, {"selectedLeft.label", "READY"},
                                {"selectedRight.label", "READY"}});
    confirmDouble_ = _asset->getDescendant("confirmDouble");
    homeBT_ = _asset->getDescendant("homeBT");
    radialGlow_ = _asset->getDescendant("radialGlow");
    ringsCounter_ = _asset->get<eng::Container>("ringsCounter");
    if (auto glow = _asset->getDescendant("logo.logoglow")) glow->setAlpha(0.5);

    stepGroup(sides[0]);
    stepGroup(sides[1]);
    sides[0].tplayer->skin = SkinManager::getRandomFromSet(sides[0].skinSet);
    // stepGroup left each side on the first character of its set. Random draws replace those, and
    // the right side draws again until the two names differ.
    do {
        sides[1].tplayer->skin = SkinManager::getRandomFromSet(sides[1].skinSet);
    } while (sides[1].tplayer->skin->name == sides[0].tplayer->skin->name);

    updateSkin(sides[0]);
    updateSkin(sides[1]);
    sides[0].returnFrame = sides[1].returnFrame = "Idle";
    if (ringsCounter_) RingManager::registerForTransition(ringsCounter_);
    connectButtons();
    updateSkin(sides[0]);
    updateSkin(sides[1]);
    updateButtons();
    // The timer runs even with two human sides, since a toggle can hand one to the computer later;
    // onRoulette skips the human ones.
    timer2 = eng::Timer::create(ROULETTE_MS, 0, [this] { onRoulette(); });
    timer2->start();
}

void Versus::connectButtons() {
    auto tap = [this](const eng::DisplayObjectPtr& o, std::function<void()> fn) {
        // Each subscription is kept in buttons_, so clearing that vector disconnects the taps
        // together.
        if (o) buttons_.push_back(o->on(eng::EventType::Tap, [fn = std::move(fn)](eng::Event&) { fn(); }));
    };
    for (int i = 0; i < 2; ++i) {
        // The handlers can hold this pointer because sides is a fixed array inside the screen, and
        // destroy drops the handlers.
        Side* s = &sides[i];
        tap(s->confirm, [this, s] { onConfirm(*s); });
        tap(s->toggleAi, [this, s] { onToggle(*s); });
        tap(s->next, [this, s] { onArrow(*s, true); });
        tap(s->prev, [this, s] { onArrow(*s, false); });
        tap(s->setGroup, [this, s] { stepGroup(*s); });
        tap(s->dedo, [s, i] {
            hitThumb(s->dedo, s->returnFrame, i == 0 ? "SFX_auch1" : "SFX_auch2");
            keepThumbAlive(s->dedo, s->brazo, *s->tplayer->skin, s->returnFrame);
        });
    }
    tap(homeBT_, [this] { onHome(); });
    tap(confirmDouble_, [this] { onDoubleConfirm(); });
}

void Versus::stepGroup(Side& side) {
    auto& roster = SkinManager::getInstance();
    const int g = SkinManager::groupCant;
    std::vector<SkinPtr> list;
    // The whole roster always has characters 0 and 1, so this ends within one round.
    for (int tries = 0; tries <= g + 1 && list.empty(); ++tries) {
        // The index cycles through -1, the whole roster, and 0 to g - 1. With g = 3, -1 gives (1 %
        // 4) - 1 = 0 and 2 gives (4 % 4) - 1 = -1, back to the whole roster.
        side.groupIndex = ((side.groupIndex + 2) % (g + 1)) - 1;
        list = roster.getAllSkins(side.groupIndex);
    }
    if (side.groupLabel) side.groupLabel->setText(roster.getGroupName(side.groupIndex));
    side.skinSet = calculateVisibles(list);
    if (!side.skinSet.empty()) side.tplayer->skin = side.skinSet.front();
    updateSkin(side);
    updateButtons();
}

// With A unlocked, B and C locked and D unlocked, the result is A, D, B: one character at a time
// is on offer, placed last. Buying B makes it A, B, D, C.
std::vector<SkinPtr> Versus::calculateVisibles(const std::vector<SkinPtr>& list) {
    std::vector<SkinPtr> out;
    SkinPtr firstLocked;
    for (auto& s : list) {
        if (!s->locked) out.push_back(s);
        else if (!firstLocked) firstLocked = s;
    }
    if (firstLocked) out.push_back(firstLocked);
    return out;
}

void Versus::updateSkin(Side& side) {
    if (!side.dedo || !side.tplayer->skin) return;
    const Skin& skin = *side.tplayer->skin;
    const bool ai = side.tplayer->ai;
    auto cable = side.dedo->getDescendant("cable");
    // A computer side and a locked character share the silhouette; the label tells them apart. The
    // hand frames are not set in this branch, but keepThumbAlive corrects them on the next update.
    if (skin.locked || ai) {
        tintBlack(side.dedo, true);
        tintBlack(side.brazo, true);
        if (side.nombreLabel) side.nombreLabel->setText(ai ? "Random" : std::to_string(skin.cost));
        if (ai && cable) cable->setVisible(true);
    } else {
        tintBlack(side.dedo, false);
        tintBlack(side.brazo, false);
        if (side.nombreLabel) side.nombreLabel->setText(skin.name);
        if (auto face = side.dedo->get<eng::MovieClip>("caras"))
            face->gotoAndPlay(Utils::choose<const char*>({"Idle", "Ataca2", "SeAburre", "MiraAdelante"}));
        if (cable) cable->setVisible(false);
        if (auto finger = side.dedo->get<eng::MovieClip>("dedo")) finger->gotoAndStop(skin.handFrame);
        if (side.brazo) side.brazo->gotoAndStop(skin.handFrame);
    }
    if (auto costume = side.dedo->get<eng::MovieClip>("sombrero")) costume->gotoAndStop(skin.frame);
    // The roulette redraws a computer side every 60 ms, which would start the jump again on each
    // tick.
    if (!ai) Efecto::jumpRememberScale(side.dedo);
}

void Versus::updateButtons() {
    for (Side& s : sides) {
        // A confirmed side stays in this branch, so a later change on the other side does not
        // bring its controls back.
        if (s.tplayer->ai || s.isConfirmed) {
            setHidden(s.next);
            setHidden(s.prev);
            setHidden(s.setGroup);
            setHidden(s.confirm);
            if (s.toggleAi) s.toggleAi->gotoAndStop(2);
        } else {
            if (s.skinSet.size() > 1) {
                setShown(s.next);
                setShown(s.prev);
            } else {
                setHidden(s.next);
                setHidden(s.prev);
            }
            setShown(s.setGroup);
            setShown(s.confirm);
            if (s.toggleAi) s.toggleAi->gotoAndStop(1);
        }
    }
    const Side &l = sides[0], &r = sides[1];
    const bool bothAi = l.tplayer->ai && r.tplayer->ai;
    // Covers a human who confirmed before the other side was switched to the computer: onToggle
    // does not close the selection, so this button has to start the match.
    const bool confirmedVsAi = (l.isConfirmed && !l.tplayer->ai && r.tplayer->ai) ||
                               (r.isConfirmed && !r.tplayer->ai && l.tplayer->ai);
    if (confirmDouble_) confirmDouble_->setVisible(bothAi || confirmedVsAi);
}

void Versus::onArrow(Side& side, bool forward) {
    side.tplayer->skin = forward ? SkinManager::getNextFromSet(side.tplayer->skin, side.skinSet)
                                 : SkinManager::getPreviousFromSet(side.tplayer->skin, side.skinSet);
    updateSkin(side);
}

void Versus::onToggle(Side& side) {
    side.tplayer->ai = !side.tplayer->ai;
    // Handing a side to the computer confirms it; taking it back withdraws that, so the human must
    // confirm again.
    side.isConfirmed = side.tplayer->ai;
    if (!side.tplayer->ai) {
        // From -2, stepGroup lands on -1, so the side starts over with the whole roster. The
        // random draw must follow it, because stepGroup sets the first character of the set.
        side.groupIndex = -2;
        stepGroup(side);
        side.tplayer->skin = SkinManager::getRandomFromSet(side.skinSet);
    } else {
        side.tplayer->skin = SkinManager::getInstance().getRandomIncludeLocked();
    }
    Efecto::jumpRememberScale(side.toggleAi);
    updateSkin(sides[0]);
    updateSkin(sides[1]);
    updateButtons();
}

void Versus::rebuildSets() {
    auto& roster = SkinManager::getInstance();
    // A purchase rebuilds the roster's records: both sides take the new ones by id.
    for (Side& s : sides) {
        if (auto fresh = roster.getSkinById(s.tplayer->skin->id)) s.tplayer->skin = fresh;
        // The group index stays as it is; calling stepGroup here would move the side to another
        // group and reset its character.
        s.skinSet = calculateVisibles(roster.getAllSkins(s.groupIndex));
    }
}

void Versus::onConfirm(Side& side) {
    // This pointer keeps the old record alive while the purchase rebuilds the roster, so its name
    // can still be logged.
    const SkinPtr skin = side.tplayer->skin;
    if (skin->locked) {
        auto& roster = SkinManager::getInstance();
        // A failed purchase leaves the side as it was. A successful one only unlocks the
        // character; another tap is needed to confirm it.
        if (!roster.buySkin(skin->id)) return;
        auto& analytics = Analytics::getInstance();
        analytics.logEvent("BuyCharacter", "Versus", skin->name, 1);
        analytics.logEvent("Characters", "UnlockedCount", "", roster.getUnlockedCount());
        rebuildSets();
        SFX::playSound("SFX_trompetas");
        if (ringsCounter_) RingManager::registerForTransition(ringsCounter_);
        updateSkin(side);
        updateButtons();
        return;
    }
    if (side.sel) side.sel->play();
    side.isConfirmed = true;
    setHidden(side.confirm);
    setHidden(side.setGroup);
    setHidden(side.next);
    setHidden(side.prev);
    setHidden(side.toggleAi);
    static const char* faces[] = {"MiraAdelante", "Canchero", "SeAburre", "SePreocupa"};
    // round(r * 3): the end faces come up half as often as the middle ones.
    if (auto face = side.dedo ? side.dedo->get<eng::MovieClip>("caras") : nullptr)
        face->gotoAndPlay(faces[std::lround(eng::Random::next() * 3)]);
    if (sides[0].isConfirmed && sides[1].isConfirmed) closeSelection();
}

void Versus::onDoubleConfirm() {
    setHidden(sides[0].toggleAi);
    setHidden(sides[1].toggleAi);
    setHidden(confirmDouble_);
    closeSelection();
}

void Versus::closeSelection() {
    _timerDelay = eng::Timer::create(START_DELAY_MS, 1, [this] { onStartDelay(); });
    _timerDelay->start();
    // With the taps gone, nothing can change a human side during the delay. timer2 keeps running,
    // so a computer side goes on drawing.
    buttons_.clear();
    _removed = true;
}

void Versus::onStartDelay() {
    _timerDelay->stop();
    // Stopping the roulette fixes the computer's character: the last one drawn is the one that
    // gives its name and goes to the level.
    if (timer2) timer2->stop();
    for (Side& s : sides) s.tplayer->name = s.tplayer->skin->name;
    goToScreen("Level", Level::paramsFor(Game::PLAYER_L, Game::PLAYER_R));
}

void Versus::onRoulette() {
    for (Side& s : sides) {
        if (!s.tplayer->ai) continue;
        s.tplayer->skin = SkinManager::getInstance().getRandomIncludeLocked();
        updateSkin(s);
    }
    // After closing, the delay grows from 60 ms to 96, 153.6, 245.76 and so on, so the draws slow
    // down until onStartDelay stops them.
    if (_removed) timer2->setDelay(timer2->delay() * ROULETTE_SLOWDOWN);
}

void Versus::onHome() {
    auto& roster = SkinManager::getInstance();
    // Browsing or the roulette can leave a locked character on a player, and the player keeps it
    // after this screen, so characters 0 and 1 replace it.
    if (Game::PLAYER_L->skin->locked) Game::PLAYER_L->skin = roster.getSkinById(0);
    if (Game::PLAYER_R->skin->locked) Game::PLAYER_R->skin = roster.getSkinById(1);
    goToScreen("Menu");
}

void Versus::update() {
    if (radialGlow_) radialGlow_->setRotation(radialGlow_->getRotation() + 0.333);
    for (Side& s : sides)
        if (s.tplayer && s.tplayer->skin) keepThumbAlive(s.dedo, s.brazo, *s.tplayer->skin, s.returnFrame);
}

void Versus::keepThumbAlive(const eng::MovieClipPtr& thumb, const eng::MovieClipPtr& arm, const Skin& skin,
                            const std::string& returnFrame) {
    if (!thumb) return;
    if (!thumb->isPlaying()) {
        thumb->gotoAndPlay("Idle");
        if (auto face = thumb->get<eng::MovieClip>("caras")) face->gotoAndPlay(returnFrame);
    }
    // Comparing first means that gotoAndStop is called only when the frame has drifted, although
    // this runs on each update.
    if (arm && arm->currentFrame() != skin.handFrame) arm->gotoAndStop(skin.handFrame);
    if (auto finger = thumb->get<eng::MovieClip>("dedo"); finger && finger->currentFrame() != skin.handFrame)
        finger->gotoAndStop(skin.handFrame);
}

void Versus::hitThumb(const eng::MovieClipPtr& thumb, std::string& returnFrame, const std::string& sound) {
    if (!thumb) return;
    thumb->gotoAndPlay("Esquiva");
    if (auto face = thumb->get<eng::MovieClip>("caras")) face->gotoAndPlay("EsGolpeado");
    // This changes the caller's string, so from the first tap on keepThumbAlive uses this face
    // each time the thumb stops, not just once.
    returnFrame = "MiraAdelante2";
    SFX::playSound(sound);
}

void Versus::destroy() {
    // The timer callbacks capture this, so they must not fire after the screen is gone.
    // _timerDelay is still null if the selection was never closed.
    if (timer2) timer2->stop();
    if (_timerDelay) _timerDelay->stop();
    buttons_.clear();
    _asset->stop();
    removeChild(_asset.get());
}

}  // namespace game
