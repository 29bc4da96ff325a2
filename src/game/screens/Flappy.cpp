/*
 * Joins the flapping game to the phone held on the screen. Presses go down to _logic as flaps and
 * step advances it, while score and game over come back through two callbacks set in init and
 * cleared in destroy. A finished game is recorded first, then shown by a face, and paid in rings
 * after a delay.
 */
#include "game/screens/Flappy.h"

#include <algorithm>
#include <cmath>

#include "engine/Settings.h"
#include "engine/Timer.h"
#include "engine/Value.h"
#include "game/presentation/SFX.h"
#include "game/progress/RingManager.h"
#include "game/shell/FrameScripts.h"
#include "game/shell/Tessal.h"
#include "game/shell/Utils.h"

namespace game {

namespace {
// Checking, loading and saving the best score share this key; changing it would lose sight of the
// scores already stored.
constexpr const char* kBestKey = "flappy";
}

Flappy::Flappy(const nlohmann::json& params) : MiniGame("FlappyLevelMC", params) {
    // Created even if the art has no phone screen to put it in, so the other methods use _logic
    // without a check.
    _logic = std::make_shared<FlappyGameLogic>();
    if (auto area = _asset->get<eng::Container>("mano.phone.pantalla")) {
        area->removeChildren();
        area->addChild(_logic);
    }
}

void Flappy::init() {
    MiniGame::init();
    std::weak_ptr<Flappy> weak = std::static_pointer_cast<Flappy>(shared_from_this());
    // The screen owns _logic, so a strong pointer in its callbacks would form a cycle that keeps
    // both alive.
    _logic->callbackScore = [weak](int s) {
        if (auto self = weak.lock()) self->onScore(s);
    };
    _logic->callbackFinish = [weak](int s) {
        if (auto self = weak.lock()) self->onFinish(s);
    };
}

void Flappy::destroy() {
    MiniGame::destroy();
    _logic->callbackScore = nullptr;
    _logic->callbackFinish = nullptr;
}

// The flap comes with the press; the release only puts the thumb back to its idle animation.
void Flappy::hitBegin() {
    Tessal::getInstance().vibrate(20);
    if (auto t = thumb()) t->gotoAndPlay("Golpea");
    if (auto phone = _asset->get<eng::MovieClip>("mano.phone")) phone->gotoAndPlay("toca");
    fingerBack();
    swing = 0.25;
    _logic->flap();
    raiseSoundEvent("SFX_leftAttack");
}

void Flappy::hitEnd() {
    if (auto t = thumb()) t->gotoAndPlay("Idle");
    Tessal::getInstance().vibrate(20);
}

void Flappy::showLeaderboard() { Tessal::getInstance().showLeaderboard(eng::Settings::text("leaderboardFlappy")); }

void Flappy::step() {
    const double t = frameCount;
    if (auto h = hand()) {
        // The hand sways between y 220 and 240, one full swing taking 2π * 20, or about 126,
        // frames.
        h->setY(230 + 10 * std::sin(t / 20));
        h->setScale(0.9 + breath);
    }
    _logic->update();
}

void Flappy::onScore(int s) {
    _score = s;
    raiseSoundEvent("SFX_flappyCoin");
}

// With 12 stored, a score of 9 is no new best and 12 is posted; a score of 15 is stored and
// posted. Equalling the best does not count as beating it, while the first game ever counts as a
// new best even at 0.
Flappy::Outcome Flappy::recordScore(int s) {
    auto& store = Tessal::getInstance();
    Outcome out;
    int best = s;
    if (store.existSO(kBestKey)) {
        int stored = static_cast<int>(eng::toInt(store.loadSO(kBestKey)));
        out.newBest = stored < s;
        best = std::max(stored, s);
    } else {
        out.newBest = true;
    }
    if (out.newBest) store.saveSO(kBestKey, std::int64_t{s});
    out.posted = best;
    // The best is submitted after each game, improved or not.
    store.submitScore(eng::Settings::text("leaderboardFlappy"), best);
    // Judged by this game's score, not by the stored best.
    out.achievement = s >= ACHIEVEMENT_SCORE;
    if (out.achievement) store.unlockAchievement(eng::Settings::text("achievementFlappy10"));
    return out;
}

void Flappy::onFinish(int s) {
    raiseSoundEvent("SFX_flappyOver");
    // Recording comes first because the highscore sign and the choice of face both depend on its
    // outcome.
    Outcome out = recordScore(s);
    if (out.newBest) _logic->showNewHighscore();
    std::string face = out.newBest ? Utils::choose<std::string>({"Canchero", "Gana2", "Gana3"})
                                   : Utils::choose<std::string>({"MiraAdelante2", "Ataca2", "EsGolpeado", "SePreocupa"});
    if (auto caras = _asset->get<eng::MovieClip>("mano.dedoIzq.caras")) caras->gotoAndPlay(face);
    // Scheduled on its own: leaving the screen before it fires still pays.
    eng::Timer::after(PAYOUT_DELAY_MS, [s] { RingManager::addRings(s); });
}

}  // namespace game
