/*
 * Tells the player where a shared picture was saved, or that saving failed, and lets the caller
 * know when the notice has gone. show() opens the notice before arming the timer and the tap;
 * these and the back key all lead to close(), whose onClosed() stops the timer and runs the
 * callback.
 */
#include "game/services/ShareNotice.h"

#include <cstdio>

#include "engine/ArtLibrary.h"
#include "engine/TextField.h"
#include "game/shell/StringManager.h"
#include "game/shell/Utils.h"

namespace game {

std::string ShareNotice::text(const eng::ShareOutcome& outcome, const std::string& savedId) {
    auto& strings = StringManager::getInstance();
    if (!outcome.saved) return strings.getString("SHARE_FAILED");
    std::string t = strings.getString(savedId);
    auto at = t.find("[FILE]");
    // "[FILE]" is 6 characters long and only its first occurrence is replaced: "Saved as [FILE]!"
    // with a.png gives "Saved as a.png!". A string without it gets the file name after a space.
    return at == std::string::npos ? t + " " + outcome.file : t.replace(at, 6, outcome.file);
}

void ShareNotice::show(const eng::ShareOutcome& outcome, std::function<void()> closed, const std::string& savedId) {
    auto notice = std::make_shared<ShareNotice>();
    notice->build(outcome, savedId);
    if (!notice->open()) {
        if (closed) closed();
        return;
    }
    // This member is the callback; the base class keeps a private flag of the same name.
    notice->closed_ = std::move(closed);
    std::weak_ptr<ShareNotice> weak = notice;
    notice->timer_ = eng::Timer::create(SHOWN_MS, 1, [weak] {
        if (auto self = weak.lock()) self->close();
    });
    notice->timer_->start();
    // A tap anywhere closes it: the blocker and the art both bubble up to here.
    notice->tap_ = notice->on(eng::EventType::Tap, [weak](eng::Event&) {
        if (auto self = weak.lock()) self->close();
    });
}

void ShareNotice::build(const eng::ShareOutcome& outcome, const std::string& savedId) {
    addBlocker(0.25);
    art_ = eng::ArtLibrary::instance().createClip("ShareNoticeMC");
    if (!art_) {
        std::fprintf(stderr, "wrendle: no art ShareNoticeMC\n");
        return;
    }
    addChild(art_);
    if (auto icon = art_->get<eng::MovieClip>("icon")) icon->gotoAndStop(outcome.saved ? "saved" : "failed");
    if (auto field = art_->get<eng::TextField>("message")) Utils::setLabel(text(outcome, savedId), *field);
}

void ShareNotice::onClosed() {
    if (timer_) timer_->stop();
    tap_.reset();
    // Moved out first, so the member is already empty while the callback runs.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
}

}  // namespace game
