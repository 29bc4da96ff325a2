/*
 * Runs a match frame by frame on top of an Exchange, which holds the pair of side states. press
 * and release act on that pair as soon as they arrive, while step does what needs time: the phase
 * countdowns, waiting releases, strength, pin damage and the knock-out. revision_ goes up when the
 * pair or the phase changes, so comparing two readings shows whether there is news.
 */
#include "rules/Match.h"

#include <cmath>
#include <utility>

namespace rules {

Match::Match(Timing timing, std::function<double()> random) : timing_(timing), random_(std::move(random)) {
    phaseFrames_ = timing_.firstIntroFrames;
}

void Match::press(int player) {
    if (phase_ != Phase::Fight || player == forfeited_) return;
    const SideState l = ex_.ls, r = ex_.rs;
    ex_.press(player == 0);
    ex_.restartHold(player == 0, Exchange::holdFrames(random_()));
    if (l != ex_.ls || r != ex_.rs) ++revision_;
}

void Match::release(int player) {
    if (phase_ != Phase::Fight || player == forfeited_) return;
    const SideState l = ex_.ls, r = ex_.rs;
    // A release that end holds back is not lost: stepHold reports it due in a later step, which
    // then calls release.
    if (ex_.end(player == 0)) ex_.release(player == 0);
    if (l != ex_.ls || r != ex_.rs) ++revision_;
}

void Match::forfeit(int player) {
    if (phase_ == Phase::Over || forfeited_ >= 0) return;
    forfeited_ = player;
    ++revision_;
}

void Match::startRound() {
    ex_.resetExchange();
    healthLeft_ = healthRight_ = Rounds::HEALTH_START;
    fuerzaLeft_ = fuerzaRight_ = Exchange::MAX_FUERZA;
}

// Not clamped at 0: from 50, the 28th pinned frame leaves about -0.4, which knockOut accepts as 0
// or less.
void Match::hurt(bool leftSide) { (leftSide ? healthLeft_ : healthRight_) -= Exchange::PIN_DAMAGE; }

void Match::step() {
    if (phase_ == Phase::Over) return;
    if (phase_ != Phase::Fight) {
        if (--phaseFrames_ > 0) return;
        ++revision_;
        if (phase_ == Phase::Finish && Rounds::matchDecided(cantLeft_, cantRight_)) {
            phase_ = Phase::Over;
            return;
        }
        if (phase_ == Phase::Finish) {
            phase_ = Phase::Intro;
            phaseFrames_ = timing_.introFrames;
            startRound();
            return;
        }
        // There is no return here, so the step that ends the intro also plays the first fight
        // frame.
        phase_ = Phase::Fight;
    }

    const SideState l = ex_.ls, r = ex_.rs;
    // Done in each fight frame because startRound refills the health; knockOut below then ends the
    // round in this same step.
    if (forfeited_ >= 0) (forfeited_ == 0 ? healthLeft_ : healthRight_) = 0;
    if (ex_.stepHold(true)) ex_.release(true);
    if (ex_.stepHold(false)) ex_.release(false);
    ex_.strengthRules(fuerzaLeft_, fuerzaRight_);
    // The right side first, as the offline match does.
    if (ex_.rs == SideState::Pinned) hurt(false);
    if (ex_.ls == SideState::Pinned) hurt(true);
    if (l != ex_.ls || r != ex_.rs) ++revision_;

    const auto ko = Rounds::knockOut(healthLeft_, healthRight_);
    if (ko == Rounds::Knockout::None) return;
    ++(ko == Rounds::Knockout::Left ? cantRight_ : cantLeft_);
    phase_ = Phase::Finish;
    phaseFrames_ = timing_.finishFrames;
    ++revision_;
}

std::string Match::letter() const {
    using S = SideState;
    if (ex_.ls == S::Pinning) return "L";
    if (ex_.rs == S::Pinning) return "R";
    if (ex_.ls == S::Attacking) return "l";
    if (ex_.rs == S::Attacking) return "r";
    return "n";
}

int Match::health(int player) const {
    return static_cast<int>(std::ceil(player == 0 ? healthLeft_ : healthRight_));
}

int Match::strength(int player) const {
    return static_cast<int>(std::lround(player == 0 ? fuerzaLeft_ : fuerzaRight_));
}

int Match::winner() const {
    if (phase_ != Phase::Over && phase_ != Phase::Finish) return -1;
    if (!Rounds::matchDecided(cantLeft_, cantRight_)) return -1;
    return cantLeft_ > cantRight_ ? 0 : 1;
}

}  // namespace rules
