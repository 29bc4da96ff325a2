/*
 * Puts a text into an animated clip and, once added to the stage, follows the frame event until
 * the clip reaches its last frame.
 */
#include "game/progress/FloatNotification.h"

#include "engine/ArtLibrary.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

namespace game {

FloatNotification::FloatNotification(const std::string& text) {
    setName("floatNotification");
    _asset = eng::ArtLibrary::instance().createClip("FloatingNotificationMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    if (auto label = _asset->get<eng::TextField>("label")) label->setText(text);
    addChild(_asset);
    addedSub_ = on(eng::EventType::Added, [this](eng::Event& e) {
        // Added events from children are skipped, and a live subscription is not doubled.
        if (e.target != this || frameSub_.active()) return;
        if (auto* stage = getStage()) frameSub_ = stage->enterFrame.connect([this] { onFrame(); });
    });
}

void FloatNotification::onFrame() {
    auto* parent = getParent();
    if (!parent) {
        frameSub_.reset();
        return;
    }
    parent->setChildIndex(this, parent->numChildren() - 1);
    if (_asset->currentFrame() >= _asset->totalFrames()) {
        // The parent may hold the last reference, so this one keeps the object alive until the
        // method returns.
        auto keep = shared_from_this();
        frameSub_.reset();
        parent->removeChild(this);
    }
}

}  // namespace game
