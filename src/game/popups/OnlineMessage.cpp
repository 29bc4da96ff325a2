/*
 * Maps a multiplayer status to a string id and lays a message card, built from a library clip,
 * over a screen. show() begins with hide(), so at most one card is up and its tap handlers go with
 * it. The parent is kept as a raw pointer, so it must still exist when hide() runs.
 */
#include "game/popups/OnlineMessage.h"

#include "engine/ArtLibrary.h"
#include "engine/TextField.h"
#include "game/shell/StringManager.h"

namespace game {

std::string OnlineMessage::textFor(Multiplayer::Status status) {
    using S = Multiplayer::Status;
    switch (status) {
        case S::unreachable: return "ONLINE_UNREACHABLE";
        case S::refused: return "ONLINE_REFUSED";
        case S::full: return "ONLINE_FULL";
        case S::lost: return "ONLINE_LOST";
        case S::opponentLeft: return "ONLINE_OPPONENT_LEFT";
        case S::idleMatch: return "ONLINE_IDLE_MATCH";
        default: return "";
    }
}

void OnlineMessage::show(eng::Container& parent, const std::string& textId, std::function<void()> retry,
                         std::function<void()> back) {
    hide();
    clip_ = eng::ArtLibrary::instance().createClip("OnlineMessageMC");
    if (!clip_) clip_ = std::make_shared<eng::MovieClip>();
    clip_->setName("onlineMessage");
    // Chosen while retry is still whole: tap() below moves it away. An empty retry also leaves
    // btRetry without a handler.
    clip_->gotoAndStop(retry ? "choice" : "ok");
    StringManager::getInstance().setLabels(
        *clip_, {{"message", textId}, {"btRetry.caption", "RETRY"}, {"btBack.caption", "BACK"}});
    parent.addChild(clip_);
    parent_ = &parent;
    auto tap = [this](const char* name, std::function<void()> fn) {
        if (!fn) return;
        if (auto o = clip_->getDescendant(name)) taps_.push_back(o->on(eng::EventType::Tap, [fn](eng::Event&) { fn(); }));
    };
    tap("btRetry", std::move(retry));
    tap("btBack", std::move(back));
}

void OnlineMessage::hide() {
    taps_.clear();
    if (clip_ && parent_) parent_->removeChild(clip_.get());
    clip_.reset();
    parent_ = nullptr;
}

}  // namespace game
