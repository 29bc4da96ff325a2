#pragma once

#include <functional>
#include <string>

#include "engine/Container.h"
#include "engine/MovieClip.h"

namespace game {

// The daily gift: a present that appears in the menu, opens on a tap into a card, and
// pays the card's prize once the card is tapped through.
class Regalo : public eng::Container {
public:
    static constexpr double SCALE = 1.15;
    static constexpr int CARD_SHOWN_FRAME = 205;

    // `shakeTarget` shakes for an earthquake card; `forget` runs once the gift is done.
    Regalo(eng::DisplayObjectPtr shakeTarget, std::function<void()> forget);
    // The menu starts the gift's animation during its intro.
    void start();
    // The prize of a card label: rings, or -1 for the earthquake, 0 for nothing.
    static int prizeOf(const std::string& cardLabel);

    const eng::MovieClipPtr& asset() const { return _asset; }
    const char* typeName() const override { return "Regalo"; }

private:
    void onGiftTap();
    void onCardTap();
    void onFrame();
    void payPrize();

    eng::MovieClipPtr _asset;
    std::weak_ptr<eng::DisplayObject> shakeTarget_;  // the menu art, which holds the gift
    std::function<void()> forget_;
    bool paid_ = false;
    eng::Subscription giftTap_, cardTap_, addedSub_, frameSub_;
};

}  // namespace game
