/*
 * Prepares a round and counts it in. init() dresses both thumbs, puts health, strength and combos
 * back to their start and clears effects left from the last round. update() then waits for the
 * match art to reach its last frame and calls onAnimationComplete() once, which fills the timed
 * schedule kept by State. That schedule is worked off at one action per frame, and its last entry
 * sends the level to its next state.
 */
#include "game/levels/states/Ready.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Tween.h"
#include "game/levels/Level.h"
#include "game/levels/others/HUD.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Voice.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Utils.h"
#include "game/skins/SkinManager.h"

namespace game {

using eng::MovieClip;
using eng::MovieClipPtr;

namespace {
// Looked up in abrirCasco() to learn which hat frame has a helmet that opens.
constexpr int HELMET_SKIN_ID = 101;

// Puts one thumb in its starting look. Missing parts are skipped, and without a skin the hat keeps
// its frame and the hand takes frame 1.
void dress(const MovieClipPtr& thumb, const MovieClipPtr& arm, const TPlayer& player) {
    if (!thumb) return;
    const Skin* skin = player.skin.get();
    // The hat is put on its frame before its animation is set, since the animated layer sits
    // inside the hat.
    if (auto sombrero = thumb->get<MovieClip>("sombrero"); sombrero && skin) sombrero->gotoAndStop(skin->frame);
    Utils::changeSombreroAnimation(thumb, "ready", false);
    thumb->gotoAndPlay("Idle");
    if (auto caras = thumb->get<MovieClip>("caras")) caras->gotoAndStop(1);
    if (auto cable = thumb->get<MovieClip>("cable")) {
        cable->gotoAndStop(1);
        // The cable shows only on a thumb played by the computer.
        cable->setVisible(player.ai);
    }
    int hand = skin ? skin->handFrame : 1;
    if (arm) arm->gotoAndStop(hand);
    // Set after the jump to "Idle", because a body change may rebuild the finger.
    if (auto dedo = thumb->get<MovieClip>("dedo")) dedo->gotoAndStop(hand);
}
}  // namespace

void Ready::init(InputManager* input, Level* level) {
    State::init(input, level);
    auto izq = level->dedoIzq();
    auto der = level->dedoDer();
    auto rig = level->manos();
    // Both players must exist by now, as they are dereferenced here. The arms may be missing;
    // dress() checks for that.
    dress(izq, rig ? rig->get<MovieClip>("brazoIzq") : nullptr, *level->player1);
    dress(der, rig ? rig->get<MovieClip>("brazoDer") : nullptr, *level->player2);
    level->healthLeft = Level::HEALTH_START_L;
    level->healthRight = Level::HEALTH_START_R;
    level->resetHud();
    if (rig) {
        // Touches over the thumbs go to the touch areas below them.
        rig->setTouchEnabled(false);
        rig->setChildrenTouchEnabled(false);
        // The last knock-out's zoom may still be running.
        eng::Tween::killTweensOf(rig.get());
        rig->setScale(1);
    }
    if (auto fondos = level->_asset->getDescendant("fondos")) {
        // The tween is stopped before the scale is set, or its next step would overwrite the 1.
        eng::Tween::killTweensOf(fondos.get());
        fondos->setScale(1);
    }
    level->stopHands = false;
    auto self = std::static_pointer_cast<eng::Container>(level->shared_from_this());
    Efecto::fade(self, true, Efecto::WHITE, 0.3);
    // The level itself eases back to full size over 0.3 seconds, while the hands and the backdrop
    // above are set at once.
    eng::Tween::to(self, 0.3, {{"scaleX", 1}, {"scaleY", 1}});
    level->fuerzaLeft = level->fuerzaRight = 100;
    level->comboL = level->comboR = 0;
    if (level->isOnline()) {
        // Online the numbers are handed to the HUD directly, as GamePlay::onlineUpdate() does for
        // later ones.
        level->_hud->updateHealth(level->healthLeft, level->healthRight);
        level->_hud->update(level->fuerzaLeft, level->fuerzaRight);
    }
}

void Ready::update() {
    // Runs before the test below, so a schedule made in this frame is first looked at in the next.
    checkTimerActions();
    const auto& art = _level->_asset;
    // The condition can stay true while the art rests on its last frame; without the flag the
    // whole count-in would be added again each time.
    if (!firstTimeFix && art->currentFrame() >= art->totalFrames()) {
        onAnimationComplete();
        firstTimeFix = true;
    }
}

void Ready::onAnimationComplete() {
    // Shown, but clear until its first message grows in.
    if (auto msg = _level->_asset->getDescendant("carteles")) {
        msg->setAlpha(0);
        msg->setVisible(true);
    }
    // The times below count from here. If the art's intro took three seconds and the start stayed
    // at init(), every entry would already be due.
    _startTime = eng::Clock::now();
    static const char* voices[] = {"round1", "round2", "finalRound"};
    static const char* titles[] = {"firstRound", "secondRound", "finalRound"};
    // The rounds won so far pick the announcement: 0 to 0 gives "round1", 1 to 0 gives "round2"
    // and 1 to 1 gives "finalRound". The clamp keeps the index inside the three entries.
    int decided = std::clamp(_level->cantLeft + _level->cantRight, 0, 2);
    Level* level = _level;
    std::string voice = voices[decided], title = titles[decided];
    // Voice and title are captured by value, since the actions run long after this method has
    // returned.
    addTimerAction(100, [voice] { Voice::getInstance().say(voice); });
    addTimerAction(300, [level, title] { level->showMessage(title); });
    // Entries with the same time keep the order they were added in and run on successive frames:
    // message, voice, shake.
    addTimerAction(1600, [level] { level->showMessage("fight"); });
    addTimerAction(1600, [] { Voice::getInstance().say("fight", true); });
    addTimerAction(1600, [level] { Efecto::startShake(level->shared_from_this(), 20, 20, 20); });
    addTimerAction(2200, [] { raiseSoundEvent("SFX_gong"); });
    addTimerAction(2200, [this] { abrirCasco(); });
    addTimerAction(2200, [this] { continueSombreroReadyAnimation(); });
    // Has the latest time because it may end this state, after which nothing left in the schedule
    // would run.
    addTimerAction(2400, [level] { level->gotoNextState(); });
}

void Ready::abrirCasco() {
    auto helmeted = SkinManager::getInstance().getSkinById(HELMET_SKIN_ID);
    if (!helmeted) return;
    for (const auto& thumb : {_level->dedoIzq(), _level->dedoDer()}) {
        auto sombrero = thumb ? thumb->get<MovieClip>("sombrero") : nullptr;
        // Hats are matched by frame label, so the helmet opens on either thumb, or on both when
        // they wear the same one.
        if (!sombrero || sombrero->currentLabel() != helmeted->frame) continue;
        if (auto casco = sombrero->get<MovieClip>("casco")) casco->play();
    }
}

void Ready::continueSombreroReadyAnimation() {
    for (const auto& thumb : {_level->dedoIzq(), _level->dedoDer()}) {
        auto layer = thumb ? thumb->get<MovieClip>("sombrero.animated") : nullptr;
        // Only a layer still standing under "ready", where dress() put it, is set going.
        if (layer && layer->currentLabel() == "ready") layer->play();
    }
}

}  // namespace game
