/*
 * Plays the end of a round in two timed steps. Entering the state picks winner and loser, freezes
 * the hands rig and lays a knock-out clip over the match art; a frame watcher waits for that clip,
 * then queues the pose step. The pose step resumes the rig, animates both thumbs and queues the
 * move to the next round, or finishes a decided match. Both steps hang on the timer check in
 * `update`.
 */
#include "game/levels/states/EndFight.h"

#include <algorithm>

#include "engine/ArtLibrary.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "game/levels/Level.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Voice.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Tessal.h"
#include "game/shell/Utils.h"

namespace game {

using eng::MovieClip;
using eng::MovieClipPtr;

namespace {
constexpr size_t KO_LAYER = 3;  // above the three lowest layers of the match art

// A null object is skipped, so callers can pass the result of a lookup directly.
void zoom(const eng::DisplayObjectPtr& o, double to, double seconds) {
    if (!o) return;
    eng::Tween::Options opts;
    opts.ease = eng::Ease::ExpoInOut;
    eng::Tween::to(o, seconds, {{"scaleX", to}, {"scaleY", to}}, opts);
}

bool matchDecided(const Level& l) { return rules::Rounds::matchDecided(l.cantLeft, l.cantRight); }
}  // namespace

void EndFight::init(InputManager* input, Level* level) {
    allowPause = false;
    State::init(input, level);
    // Any value other than "left" counts as a win for the right side.
    bool leftWon = level->ganador == "left";
    ganador = leftWon ? level->dedoIzq() : level->dedoDer();
    perdedor = leftWon ? level->dedoDer() : level->dedoIzq();
    if (auto cable = perdedor ? perdedor->get<MovieClip>("cable") : nullptr) cable->play();
    if (matchDecided(*level)) {
        if (auto bottom = level->_asset->getDescendant("frontHud")) eng::Tween::to(bottom, 1, {{"y", 400}});
    }
    knockOut();
}

void EndFight::knockOut() {
    Tessal::getInstance().vibrate(1000);
    raiseSoundEvent("SFX_endFight");
    auto rig = _level->manos();
    if (rig) {
        // The pose resumes only what this finish freezes: the list may still hold clips
        // of an earlier round, such as the cable of a side that lost it.
        PauseManager::forgetStopped();
        PauseManager::stopAll(rig);
    }
    _level->stopHands = true;
    const auto& art = _level->_asset;
    ko_ = eng::ArtLibrary::instance().createClip("KOAnimacionMC");
    if (ko_) {
        ko_->setTouchEnabled(false);
        ko_->setChildrenTouchEnabled(false);
        // The index is capped at the child count, so art with fewer than three children still gets
        // the clip, on top.
        art->addChildAt(ko_, std::min(KO_LAYER, art->numChildren()));
    }
    if (rig) {
        // The rig shrinks from 1.5 to 1 while the backdrop grows from 0.8 to 1, over the same
        // three seconds.
        rig->setScale(1.5);
        zoom(rig, 1, 3);
    }
    if (auto fondos = art->getDescendant("fondos")) {
        fondos->setScale(0.8);
        zoom(fondos, 1, 3);
    }
    // Without a stage or a clip there is nothing to wait for, so the watcher runs once, directly.
    if (auto* stage = eng::Stage::current(); stage && ko_) koWatch_ = stage->enterFrame.connect([this] { watchKO(); });
    else watchKO();
}

void EndFight::watchKO() {
    // Frames count from 1: a clip of 40 frames waits through 39 and goes on at 40.
    if (ko_ && ko_->currentFrame() < ko_->totalFrames()) return;
    // Dropping the subscription keeps the steps below from running again on the next frame.
    koWatch_.reset();
    Voice::getInstance().say("KO", true);
    _level->showMessage("KO");
    if (auto rig = _level->manos()) Efecto::startShake(rig, 40, 20, 20);
    if (ko_) {
        ko_->stop();
        ko_->removeFromParent();
        ko_.reset();
    }
    // Counted from the knock-out: runs at once if the clip took longer.
    addTimerAction(POSE_MS, [this] { volver(); });
}

void EndFight::pose() {
    // With "left" and cantLeft at 1 the thumbs get "win1", "lose1" and the face "Canchero"; at 2
    // they get "win2", "lose2" and "Gana1".
    int wins = _level->ganador == "left" ? _level->cantLeft : _level->cantRight;
    // The bodies first: a body change may build their faces anew.
    ganador->gotoAndPlay("Gana");
    perdedor->gotoAndPlay("Pierde");
    auto winFace = ganador->get<MovieClip>("caras");
    if (wins >= 2) {
        Utils::changeSombreroAnimation(ganador, "win2");
        Utils::changeSombreroAnimation(perdedor, "lose2");
        if (winFace) winFace->gotoAndPlay("Gana1");
    } else {
        Utils::changeSombreroAnimation(ganador, "win1");
        Utils::changeSombreroAnimation(perdedor, "lose1");
        if (winFace) winFace->gotoAndPlay("Canchero");
    }
    if (auto loseFace = perdedor->get<MovieClip>("caras")) loseFace->gotoAndPlay("Pierde");
}

void EndFight::volver() {
    allowPause = true;
    // Must come before the poses, as the rig has been frozen since the knock-out.
    PauseManager::playAll();
    zoom(_level->manos(), 1.2, 6);
    zoom(_level->_asset->getDescendant("fondos"), 0.8, 6);
    if (ganador && perdedor) pose();
    Level* level = _level;
    // Counted from the state's start like the pose, so 4000 against 2500 leaves the pose about
    // 1500 ms.
    addTimerAction(NEXT_ROUND_MS, [level] { level->roundEnd(); });
    if (matchDecided(*level)) level->finishMatch();
    // Runs after the poses, whose body changes may rebuild the finger, and sets each character's
    // own hand frame again. Both players must exist here, though a skin may be missing.
    auto hands = [](const MovieClipPtr& thumb, const TPlayer& p) {
        auto dedo = thumb ? thumb->get<MovieClip>("dedo") : nullptr;
        if (dedo && p.skin) dedo->gotoAndStop(p.skin->handFrame);
    };
    hands(level->dedoIzq(), *level->player1);
    hands(level->dedoDer(), *level->player2);
}

void EndFight::update() {
    checkTimerActions();
    _level->updateHudRecoil(true);
    _level->updateHudRecoil(false);
}

}  // namespace game
