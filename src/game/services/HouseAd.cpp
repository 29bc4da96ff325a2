/*
 * Runs a full-screen promotion that counts down once a second and reports through one callback
 * whether it ran out or was closed early. show() builds the panel and opens it, and only then
 * stores the callback and starts the timer, so a failed open leaves nothing running. The
 * countdown, the close button and the back key all end in finish(), where the first of them wins.
 * Whose turn it is to be promoted is kept in one counter shared by all ads.
 */
#include "game/services/HouseAd.h"

#include <algorithm>
#include <cstdio>

#include "engine/ArtLibrary.h"
#include "engine/Settings.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "game/shell/StringManager.h"
#include "game/shell/Utils.h"

namespace game {

namespace {

struct Promotion {
    const char* label;
    const char* title;
    const char* tagline;
};

// The modes the ad promotes, in turn.
constexpr Promotion PROMOTIONS[] = {
    {"tournament", "TOURNAMENT", "AD_PROMO_TOURNAMENT"},
    {"flappy", "MINI_GAME_1", "AD_PROMO_FLAPPY"},
    {"pen", "PEN_CHALLENGE", "AD_PROMO_PEN"},
    {"versus", "P1_VS_P2", "AD_PROMO_VERSUS"},
};
constexpr int PROMOTION_COUNT = static_cast<int>(sizeof PROMOTIONS / sizeof PROMOTIONS[0]);

// Returned by reference so that show() can both read the turn and move it on.
int& nextPromotion() {
    static int next = 0;
    return next;
}

void label(const eng::MovieClipPtr& art, const std::string& part, const std::string& id) {
    if (!art) return;
    if (auto field = art->get<eng::TextField>(part)) Utils::setLabel(StringManager::getInstance().getString(id), *field);
}

}  // namespace

std::shared_ptr<HouseAd> HouseAd::show(std::function<void(bool)> done, const std::string& hintId) {
    auto ad = std::make_shared<HouseAd>();
    int index = nextPromotion();
    ad->build(index, hintId);
    if (!ad->open()) return nullptr;
    // Moved on only once the ad is open, so a promotion that could not be shown keeps its turn.
    // With four entries, index 3 is followed by (3 + 1) % 4 = 0.
    nextPromotion() = (index + 1) % PROMOTION_COUNT;
    ad->done_ = std::move(done);
    // The ad owns the timer, so a strong pointer in the timer's callback would keep the ad alive
    // through itself.
    std::weak_ptr<HouseAd> weak = ad;
    ad->countdown_ = eng::Timer::create(1000, 0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Starting from 5, the ticks show 4, 3, 2, 1 and 0, and the fifth one ends the ad.
        --self->left_;
        self->showCount();
        if (self->left_ <= 0) self->finish(true);
    });
    ad->countdown_->start();
    return ad;
}

void HouseAd::build(int promotionIndex, const std::string& hintId) {
    const Promotion& p = PROMOTIONS[promotionIndex];
    promotion_ = p.label;
    // A setting of zero or less still gives one second.
    left_ = std::max(1, eng::Settings::integer("adCountdownSeconds", 5));
    addBlocker(0.6);
    art_ = eng::ArtLibrary::instance().createClip("HouseAdMC");
    if (!art_) {
        // Without its art the ad still counts down, and the back key closes it.
        std::fprintf(stderr, "wrendle: no art HouseAdMC\n");
        return;
    }
    addChild(art_);
    if (auto panel = art_->get<eng::MovieClip>("panel")) panel->gotoAndStop(promotion_);
    // It pops in; the backdrop still covers the screen at the smaller scale.
    art_->setScale(0.85);
    eng::Tween::Options pop;
    pop.ease = eng::Ease::BackOut;
    eng::Tween::to(art_, 0.35, {{"scaleX", 1}, {"scaleY", 1}}, pop);
    label(art_, "title", p.title);
    label(art_, "tagline", p.tagline);
    label(art_, "adTag", "AD_TAG");
    label(art_, "hint", hintId);
    showCount();
    if (auto close = art_->getDescendant("closeBT")) {
        std::weak_ptr<HouseAd> weak = std::static_pointer_cast<HouseAd>(shared_from_this());
        closeTap_ = close->on(eng::EventType::Tap, [weak](eng::Event&) {
            if (auto self = weak.lock()) self->finish(false);
        });
    }
}

void HouseAd::showCount() {
    if (!art_) return;
    if (auto field = art_->get<eng::TextField>("countdown")) Utils::setLabel(std::to_string(left_), *field);
}

void HouseAd::finish(bool completed) {
    // A second ending, such as a tap after the countdown ran out, stops here and cannot report
    // again.
    if (!isOpen()) return;
    if (countdown_) countdown_->stop();
    closeTap_.reset();
    // Taken before closing: the overlay may go with its last owner.
    auto done = std::move(done_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    done_ = nullptr;
    close();
    if (done) done(completed);
}

}  // namespace game
