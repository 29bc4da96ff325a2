/*
 * Turns presses and releases into moves of the side states ls and rs, and shows each change on the
 * thumbs. Offline, init() gives leftBegin() to rightEnd() to the computer or to the touch halves,
 * and update() then runs holds, computer, strength and damage. Online, touches go out through
 * sendOnline alone, and onlineUpdate() plays the server's letters through the same four methods.
 * State changes meet in updateAnimation(), which compares the pair with the last one shown. init()
 * must run before the rest, and destroy() must unhook the handlers, since they hold a bare pointer
 * to this state.
 */
#include "game/levels/states/GamePlay.h"

#include "engine/Clock.h"
#include "engine/Random.h"
#include "game/levels/AI.h"
#include "game/levels/InputManager.h"
#include "game/levels/Level.h"
#include "game/levels/others/HUD.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Voice.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Utils.h"

namespace game {

using eng::MovieClip;
using eng::MovieClipPtr;

namespace {

// The art may lack a thumb; the rules and the strike count do not depend on it.
void body(const MovieClipPtr& thumb, const char* label) {
    if (thumb) thumb->gotoAndPlay(label);
}

void showFace(const MovieClipPtr& thumb, const char* label) {
    if (auto caras = thumb ? thumb->get<MovieClip>("caras") : nullptr) caras->gotoAndStop(label);
}

void showFirstFace(const MovieClipPtr& thumb) {
    if (auto caras = thumb ? thumb->get<MovieClip>("caras") : nullptr) caras->gotoAndStop(1);
}

void headband(const MovieClipPtr& thumb, const char* label) {
    if (thumb) State::gotoLabel(thumb->get<MovieClip>("sombrero.vincha"), label);
}

// Called after the body labels have been set, because a body change may rebuild the dedo clip and
// leave it off the character's hand frame.
void fingerOnHand(const MovieClipPtr& thumb, const TPlayerPtr& player) {
    if (!thumb || !player || !player->skin) return;
    if (auto dedo = thumb->get<MovieClip>("dedo")) dedo->gotoAndStop(player->skin->handFrame);
}

}  // namespace

void GamePlay::init(InputManager* input, Level* level) {
    // Goes first: it sets _input and _level, which the wiring below and every later call use.
    State::init(input, level);
    dedoIzq = level->dedoIzq();
    dedoDer = level->dedoDer();
    if (auto carteles = level->_asset->getDescendant("carteles")) carteles->setVisible(false);

    if (!level->isOnline()) {
        const bool leftAI = level->player1 && level->player1->ai;
        const bool rightAI = level->player2 && level->player2->ai;
        // Made only when the level has none yet, so a computer player left from an earlier run of
        // this state is kept.
        if (leftAI && !level->AILeft) level->AILeft = std::make_shared<AI>();
        if (rightAI && !level->AIRight) level->AIRight = std::make_shared<AI>();
        auto lb = [this] { leftBegin(); };
        auto le = [this] { leftEnd(); };
        auto rb = [this] { rightBegin(); };
        auto re = [this] { rightEnd(); };
        // A side played by the computer gets its handlers here, and its touch half is left unwired
        // by this branch.
        if (leftAI) level->AILeft->setCallbacks(lb, le);
        else if (_input) _input->setCallBacksLeft(lb, le);
        if (rightAI) level->AIRight->setCallbacks(rb, re);
        else if (_input) _input->setCallBacksRight(rb, re);
    } else if (_input) {
        // The local player presses on the left; nothing moves until the server answers.
        _input->setCallBacksLeft([this] { if (sendOnline) sendOnline("InputBegin"); },
                                 [this] { if (sendOnline) sendOnline("InputEnd"); });
        _input->setCallBacksRight(nullptr, nullptr);
    }
    // The idle time counts from the start of the exchange, not from the zero the field begins
    // with.
    lastAction = eng::Clock::now();
}

void GamePlay::destroy() {
    // The handlers capture this, so they have to go before the state does.
    if (_input) _input->removeCallBacks();
    if (_level->player1 && _level->player1->ai && _level->AILeft) _level->AILeft->removeCallBacks();
    if (_level->player2 && _level->player2->ai && _level->AIRight) _level->AIRight->removeCallBacks();
}

void GamePlay::update() {
    Level& level = *_level;
    const bool online = level.isOnline();

    if (_input) {
        // With both halves held the downward push is given once, while the sideways pushes are 2.5
        // and -2.5.
        if (_input->left || _input->right) level.pushDown(PUSH);
        if (_input->left) level.pushToSide(PUSH);
        if (_input->right) level.pushToSide(-PUSH);
    }

    // A hold started in press() can run out here, which releases the side without waiting for
    // leftEnd() or rightEnd().
    if (stepHold(true)) releaseSide(true);
    if (stepHold(false)) releaseSide(false);

    State::update();

    if (!online) {
        // The left decides first; the right already sees the pair its decision made.
        if (level.player1 && level.player1->ai && level.AILeft) level.AILeft->update(rs, ls, level.fuerzaLeft);
        if (level.player2 && level.player2->ai && level.AIRight) level.AIRight->update(ls, rs, level.fuerzaRight);
        // The strength rules may call for a fresh look at the pair; updateAnimation() still
        // compares, so an unchanged pair restarts nothing. Online this block is skipped, because
        // strength and health come from the server.
        if (strengthRules(level.fuerzaLeft, level.fuerzaRight)) updateAnimation();
    }

    // Comes before pinDamage(), so that while a side is pinned the shifted values are the last
    // ones given in the frame.
    level.moveHands(0, 0, 1, 0);

    if (!online) {
        pinDamage();
    } else {
        level._hud->fakeOnlineUpdate(lastOnlineState);
        // "L" and "R" hold the recoil bars back, as a pinned side does offline in pinDamage().
        if (lastOnlineState != "R" && lastOnlineState != "L") {
            level.updateHudRecoil(false);
            level.updateHudRecoil(true);
        }
    }

    const double now = eng::Clock::now();
    // changeAnimation() also sets lastAction, so the voice needs more than 10 seconds without a
    // change of the pair. Setting it here spaces the next remark by the same time.
    if (now - lastAction > IDLE_VOICE_MS) {
        lastAction = now;
        Voice::getInstance().noAction();
    }
}

// Runs once per offline frame, so PIN_DAMAGE is the damage for each frame a side stays pinned. The
// false and true arguments name the right and the left side, and the hands are moved by mirrored
// amounts, 60 and -60.
void GamePlay::pinDamage() {
    Level& level = *_level;
    // The right side first: a knock-out here still lets the rest of this frame run.
    if (rs == SideState::Pinned) {
        level.addDamage(false, PIN_DAMAGE);
        level.moveHands(60, 0, 1.1, 5);
    } else {
        level.updateHudRecoil(false);
    }
    if (ls == SideState::Pinned) {
        level.addDamage(true, PIN_DAMAGE);
        level.moveHands(-60, 0, 1.1, -5);
    } else {
        level.updateHudRecoil(true);
    }
}

void GamePlay::press(bool leftSide) {
    // The base class name is needed: a plain press(leftSide) would call this method again without
    // end.
    if (Exchange::press(leftSide)) Efecto::startShake(_level->shared_from_this(), 10, 20, 20, true);
    // Each press draws a new hold length, whether or not it caused the shake.
    restartHold(leftSide, holdFrames(eng::Random::next()));
    updateAnimation();
}

void GamePlay::releaseSide(bool leftSide) {
    release(leftSide);
    updateAnimation();
}

void GamePlay::leftBegin() { press(true); }
void GamePlay::rightBegin() { press(false); }
void GamePlay::leftEnd() {
    // When end() answers false the side is not released yet; stepHold() in update() can do that on
    // a later frame.
    if (end(true)) releaseSide(true);
}
void GamePlay::rightEnd() {
    if (end(false)) releaseSide(false);
}

void GamePlay::updateAnimation() {
    // One changed side restarts both. If left is Attacking and right goes from Neutral to Pinned,
    // the left attack is played again as well. The starting value 999 matches no side state, so
    // the first call animates both.
    if (static_cast<int>(ls) != lastLs || static_cast<int>(rs) != lastRs) {
        changeAnimation(true, ls);
        changeAnimation(false, rs);
    }
    lastLs = static_cast<int>(ls);
    lastRs = static_cast<int>(rs);
}

void GamePlay::changeAnimation(bool isLeft, SideState state) {
    lastAction = eng::Clock::now();
    Level& level = *_level;
    const MovieClipPtr& thumb = isLeft ? dedoIzq : dedoDer;
    switch (state) {
    case SideState::Neutral:
        body(thumb, "Idle");
        showFirstFace(thumb);
        headband(thumb, "Idle");
        Utils::changeSombreroAnimation(thumb, Utils::SOM_ANIM_IDLE);
        break;
    case SideState::Attacking:
        body(thumb, "Ataca");
        showFace(thumb, "Ataca");
        headband(thumb, "Ataca");
        raiseSoundEvent(ls == SideState::Attacking ? "SFX_leftAttack" : "SFX_rightAttack");
        // The effect goes to the bar under the other side's name: an attack from the left tints
        // hud.hpRight.fuerza.
        if (auto bar = level._asset->getDescendant(isLeft ? "hud.hpRight.fuerza" : "hud.hpLeft.fuerza"))
            Efecto::efectoTint(bar);
        Utils::changeSombreroAnimation(thumb, Utils::SOM_ANIM_ATTACK);
        break;
    case SideState::Pinning: {
        // The flashes of a hit belong to the other side, so thumb, arm and recoil bar are all
        // picked from the side opposite the one being set.
        const MovieClipPtr& pinned = isLeft ? dedoDer : dedoIzq;
        if (pinned) Efecto::efectoTint(pinned);
        if (auto arm = level._asset->getDescendant(isLeft ? "manos.brazoDer" : "manos.brazoIzq"))
            Efecto::efectoTint(arm);
        if (auto recoil = level._asset->getDescendant(isLeft ? "hud.hpRight.recoil" : "hud.hpLeft.recoil"))
            Efecto::efectoTint(recoil);
        if (auto hud = level._asset->getDescendant("hud")) Efecto::startPush(hud, isLeft ? 10 : -10, 0);
        body(thumb, "Golpea");
        showFace(thumb, "Ataca");
        headband(thumb, "Golpea");
        Efecto::fadeOut(std::static_pointer_cast<eng::Container>(level.shared_from_this()), 0.3);
        raiseSoundEvent(eng::Random::next() < 0.5 ? "SFX_hit1" : "SFX_hit2");
        // About one hit in ten brings a spoken remark.
        if (eng::Random::next() < 0.1) Voice::getInstance().randomGeneral();
        // The striking thumb has to be drawn over the pinned one. Indices compare only within one
        // parent, hence the check. With mine 2 and theirs 5 the striker moves to 5; with mine
        // already higher, the order stays.
        if (auto* parent = thumb && pinned ? thumb->getParent() : nullptr; parent && pinned->getParent() == parent) {
            const int mine = parent->getChildIndex(thumb.get());
            const int theirs = parent->getChildIndex(pinned.get());
            if (mine < theirs) parent->setChildIndex(thumb.get(), static_cast<size_t>(theirs));
        }
        level.hit(isLeft ? "dedoIzq" : "dedoDer");
        Utils::changeSombreroAnimation(thumb, Utils::SOM_ANIM_HIT);
        break;
    }
    case SideState::Pinned:
        body(thumb, "EsGolpeado");
        showFace(thumb, "EsGolpeado");
        Utils::changeSombreroAnimation(thumb, Utils::SOM_ANIM_IS_HITTED);
        break;
    case SideState::Dodging:
        body(thumb, "Esquiva");
        showFace(thumb, "Idle");
        Utils::changeSombreroAnimation(thumb, Utils::SOM_ANIM_AVOID);
        break;
    }
    // Both fingers are put back whichever side changed, after the body labels above.
    fingerOnHand(dedoIzq, level.player1);
    fingerOnHand(dedoDer, level.player2);
}

// The server counts by player and the level by screen side. For the second player, "l" with
// healths 80 and 50 becomes "r" with 50 on the left and 80 on the right, so the local player is
// shown on the left.
void GamePlay::onlineUpdate(const std::string& state, int health1, int health2, int fuerza1, int fuerza2) {
    Level& level = *_level;
    std::string letter = state;
    if (clientSide) {
        letter = replaceSide(state);
        level.healthLeft = health2;
        level.healthRight = health1;
        level.fuerzaLeft = fuerza2;
        level.fuerzaRight = fuerza1;
    } else {
        level.healthLeft = health1;
        level.healthRight = health2;
        level.fuerzaLeft = fuerza1;
        level.fuerzaRight = fuerza2;
    }
    level._hud->updateHealth(level.healthLeft, level.healthRight);
    level._hud->update(level.fuerzaLeft, level.fuerzaRight);
    // The knock-out ends this state as the running one; it still answers this update.
    const auto keep = level._currentState;
    // The health is already set, so the damage is 0; the call is there for the knock-out that
    // follows from it. The copy in keep must stay although nothing reads it, as it holds this
    // object while the level changes state.
    if (level.healthLeft <= 0 || level.healthRight <= 0) level.addDamage(true, 0);
    // The order of the calls matters: "L" presses right and then left, "R" left and then right.
    // Releases come before the press in "l" and "r". An unknown letter moves nothing but is still
    // remembered.
    if (letter == "n") {
        rightEnd();
        leftEnd();
    } else if (letter == "l") {
        rightEnd();
        leftBegin();
    } else if (letter == "r") {
        leftEnd();
        rightBegin();
    } else if (letter == "L") {
        rightBegin();
        leftBegin();
    } else if (letter == "R") {
        leftBegin();
        rightBegin();
    }
    lastOnlineState = letter;
}

std::string GamePlay::replaceSide(const std::string& state) {
    std::string s = state;
    auto swapFirst = [&s](char from, char to) {
        if (auto i = s.find(from); i != std::string::npos) s[i] = to;
    };
    // Only one direction may run: doing both in turn would make "l" into "r" and straight back
    // into "l". A string without any of the four letters, such as "n", comes back unchanged.
    if (s.find_first_of("lL") != std::string::npos) {
        swapFirst('L', 'R');
        swapFirst('l', 'r');
    } else {
        swapFirst('R', 'L');
        swapFirst('r', 'l');
    }
    return s;
}

}  // namespace game
