/*
 * Makes one computer side's choices: each update draws for a release first and then for a press,
 * so a single call can end one press and begin the next.
 */
#include "game/levels/AI.h"

#include "engine/Random.h"
#include "game/shell/Game.h"

namespace game {

namespace {
// A counter this weak pins for five frames at most; the computer keeps its strength.
constexpr double COUNTER_MIN_FUERZA = 30;
}  // namespace

// A higher difficulty makes counters likelier and slips against a dodging opponent rarer; feints
// are not scaled.
AI::AI(double reflex, double error, double feint)
    : ai_reflex(reflex * Game::DIFFICULTY), ai_error(error / Game::DIFFICULTY), ai_amague(feint) {}

void AI::setCallbacks(Callback begin, Callback end) {
    _callBackBegin = std::move(begin);
    _callBackEnd = std::move(end);
}

void AI::removeCallBacks() {
    _callBackBegin = nullptr;
    _callBackEnd = nullptr;
}

void AI::update(SideState opponent, SideState /*ownState*/, double fuerza) {
    // With a feint chance of 0.05, a release comes at 0.1 per update.
    const double release = opponent == SideState::Dodging ? ai_error : 2 * ai_amague;
    if (eng::Random::next() < release) {
        if (_callBackEnd) _callBackEnd();
    }
    if (opponent == SideState::Attacking) {
        if (fuerza > COUNTER_MIN_FUERZA && eng::Random::next() < ai_reflex) {
            if (_callBackBegin) _callBackBegin();
        }
    } else if (eng::Random::next() < ai_amague) {
        if (_callBackBegin) _callBackBegin();
    }
}

}  // namespace game
