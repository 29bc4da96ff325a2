/*
 * Runs a gift through one clip's timeline: start plays it in, a tap jumps to the opening, a second
 * tap on the card resumes it, and the last frame pays. The card's current label at that moment
 * decides the prize. Each tap subscription is dropped on use and paid_ guards the payment, so a
 * gift pays once.
 */
#include "game/progress/Regalo.h"

#include "engine/ArtLibrary.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/presentation/Efecto.h"
#include "game/progress/RingManager.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {
// Negative, so it can't be confused with a ring prize or with 0 for nothing.
constexpr int EARTHQUAKE = -1;
}

Regalo::Regalo(eng::DisplayObjectPtr shakeTarget, std::function<void()> forget)
    : shakeTarget_(std::move(shakeTarget)), forget_(std::move(forget)) {
    setName("regalo");
    _asset = eng::ArtLibrary::instance().createClip("RegaloMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    _asset->setScale(SCALE);
    _asset->gotoAndStop(1);
    addChild(_asset);
    giftTap_ = _asset->on(eng::EventType::Tap, [this](eng::Event&) { onGiftTap(); });
    addedSub_ = on(eng::EventType::Added, [this](eng::Event& e) {
        // Added events from children are skipped, and a live frame subscription is not replaced.
        if (e.target != this || frameSub_.active()) return;
        if (auto* stage = getStage()) frameSub_ = stage->enterFrame.connect([this] { onFrame(); });
    });
}

void Regalo::start() {
    // Acts only on a clip at rest on frame 1, so a repeated call doesn't restart the gift.
    if (_asset->currentFrame() == 1 && !_asset->isPlaying()) _asset->gotoAndPlay(2);
}

int Regalo::prizeOf(const std::string& cardLabel) {
    // "day3" gives 100 * 3 = 300; "day6" and "day10" fail the test and give 0.
    if (cardLabel.size() == 4 && cardLabel.rfind("day", 0) == 0 && cardLabel[3] >= '1' && cardLabel[3] <= '5')
        return 100 * (cardLabel[3] - '0');
    return cardLabel == "earthquake" ? EARTHQUAKE : 0;
}

void Regalo::onGiftTap() {
    giftTap_.reset();
    _asset->gotoAndPlay("openReward");
    if (auto card = _asset->get<eng::MovieClip>("card")) {
        card->gotoAndPlay(1);
        auto& strings = StringManager::getInstance();
        if (auto t = card->get<eng::TextField>("txtTitle")) t->setText(strings.getString("DAILY_REWARD"));
        if (auto t = card->get<eng::TextField>("txtTap")) t->setText(strings.getString("TAP_PRIZE"));
    }
    // The claim is stored when the gift is opened, before the prize is paid on the last frame.
    Tessal::getInstance().saveSO("claimed", true);
    if (auto card = _asset->get<eng::Container>("card")) {
        // Its faces change while a finger is down: the card as a whole takes the tap.
        card->setChildrenTouchEnabled(false);
        cardTap_ = card->on(eng::EventType::Tap, [this](eng::Event&) { onCardTap(); });
    }
}

void Regalo::onCardTap() {
    // The card answers only once it is fully shown.
    if (_asset->isPlaying()) return;
    cardTap_.reset();
    _asset->play();
}

void Regalo::onFrame() {
    if (paid_ || _asset->currentFrame() < _asset->totalFrames()) return;
    payPrize();
}

void Regalo::payPrize() {
    paid_ = true;
    frameSub_.reset();
    auto card = _asset->get<eng::MovieClip>("card");
    // Without a card the prize is 0, and the gift still removes itself.
    const int prize = prizeOf(card ? card->currentLabel() : "");
    if (prize == EARTHQUAKE) {
        // The target is held weakly; if it is gone, the shake is skipped.
        if (auto target = shakeTarget_.lock()) Efecto::startShake(target, 30, 50, 50);
    } else if (prize > 0) {
        RingManager::addRings(prize);
    }
    // forget_ or the removal may release the last reference while this method is still running.
    auto keep = shared_from_this();
    if (forget_) forget_();
    removeFromParent();
}

}  // namespace game
