/*
 * Shows one ad per request, trying the rewarded video first and the interstitial second, and turns
 * the networks' reports into the caller's callbacks. setNetworks must have connected those reports
 * before a shown ad can pay. showFullScreenAd stores the callbacks and marks the reward as
 * pending; onStatus or onDismissed then leads to succeed, which clears that state and pays.
 */
#include "game/services/AdManager.h"

#include <sstream>
#include <vector>

#include "engine/LocalInterstitial.h"
#include "engine/LocalRewardedVideo.h"
#include "engine/Settings.h"
#include "game/services/Analytics.h"
#include "game/services/HouseAdPlayer.h"

namespace game {

namespace {

// "a|true" gives two fields, while an empty code gives none, so callers must check the size before
// indexing.
std::vector<std::string> fields(const std::string& code) {
    std::vector<std::string> out;
    std::stringstream in(code);
    for (std::string f; std::getline(in, f, '|');) out.push_back(f);
    return out;
}

}  // namespace

AdManager& AdManager::getInstance() {
    static AdManager instance;
    return instance;
}

void AdManager::init() {
    setNetworks(std::make_shared<eng::LocalRewardedVideo>(eng::Settings::boolean("adVideoAvailable", true),
                                                          std::make_shared<HouseAdPlayer>("AD_HINT")),
                std::make_shared<eng::LocalInterstitial>(eng::Settings::boolean("adInterstitialAvailable", true),
                                                         std::make_shared<HouseAdPlayer>("AD_HINT_INTERSTITIAL")));
}

void AdManager::setNetworks(std::shared_ptr<eng::RewardedVideoNetwork> video,
                            std::shared_ptr<eng::InterstitialNetwork> interstitial) {
    // The old subscriptions go first, so that the networks being replaced can no longer report
    // here.
    statusSub_.reset();
    dismissedSub_.reset();
    awaitingDismissal_ = false;
    video_ = std::move(video);
    interstitial_ = std::move(interstitial);
    if (interstitial_ && interstitial_->available()) {
        interstitial_->init(eng::Settings::text("adInterstitialAppId"));
        interstitial_->request(eng::Settings::text("adInterstitialUnitId"));
        dismissedSub_ = interstitial_->dismissed.connect([this] { onDismissed(); });
    }
    if (video_ && video_->available()) {
        // Connected before configure, so a status sent during configuration is not missed.
        statusSub_ = video_->status.connect([this](const std::string& code) { onStatus(code); });
        video_->configure("1.0", eng::Settings::text("adVideoAppId"),
                          {eng::Settings::text("adVideoZoneId"), eng::Settings::text("adRewardedZoneId")});
    }
}

void AdManager::showFullScreenAd(Callback onSuccess, Callback onFail) {
    onSuccess_ = std::move(onSuccess);
    onFail_ = std::move(onFail);
    // Set before show, so a report that arrives while show is still running is accepted.
    rewardPending_ = true;
    const std::string zone = eng::Settings::text("adRewardedZoneId");
    if (video_ && video_->available() && video_->videoReady(zone)) {
        video_->show(zone);
        return;
    }
    if (interstitial_ && interstitial_->available()) {
        Analytics::getInstance().logEvent("ADS", "AdMob", "Show", 1);
        awaitingDismissal_ = true;
        interstitial_->show();
        return;
    }
    Analytics::getInstance().logEvent("ADS", "noAdFound", "Show", 1);
    rewardPending_ = false;
    if (onFail_) onFail_();
}

void AdManager::onStatus(const std::string& code) {
    // "V4VCReward|true" pays, while "V4VCReward|false" or a code without a second field is ignored
    // and leaves the request pending.
    if (code.find("V4VCReward") == std::string::npos) return;
    auto f = fields(code);
    if (f.size() < 2 || f[1] != "true" || !rewardPending_) return;
    Analytics::getInstance().logEvent("ADS", "AdColony", "Show", 1);
    succeed();
}

void AdManager::onDismissed() {
    // The next interstitial is requested on every dismissal, even one that no request was waiting
    // for, so that one can be loaded for later.
    interstitial_->request(eng::Settings::text("adInterstitialUnitId"));
    if (!awaitingDismissal_) return;
    awaitingDismissal_ = false;
    succeed();
}

// One request pays one reward: a repeated report must not pay it again.
void AdManager::succeed() {
    // The state is cleared before the callback runs, because the reward may itself call
    // showFullScreenAd; clearing afterwards would wipe that new request.
    rewardPending_ = false;
    auto reward = std::move(onSuccess_);
    onSuccess_ = nullptr;
    onFail_ = nullptr;
    if (reward) reward();
}

void AdManager::resetForTests() {
    auto& a = getInstance();
    // Going through setNetworks also drops the subscriptions and the awaited dismissal.
    a.setNetworks(nullptr, nullptr);
    a.onSuccess_ = a.onFail_ = nullptr;
    a.rewardPending_ = false;
}

}  // namespace game
