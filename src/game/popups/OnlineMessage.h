#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Container.h"
#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/services/Multiplayer.h"

namespace game {

// The card the online screens lay over themselves when the client has failed: what
// happened, and Retry and Back, or Back alone.
class OnlineMessage {
public:
    // The string id of what the player is told of a status; empty while nothing failed.
    static std::string textFor(Multiplayer::Status status);

    // Shows the text over `parent`, replacing a card already shown; without `retry`
    // only the back button shows.
    void show(eng::Container& parent, const std::string& textId, std::function<void()> retry,
              std::function<void()> back);
    void hide();
    bool showing() const { return clip_ != nullptr; }

private:
    eng::MovieClipPtr clip_;
    eng::Container* parent_ = nullptr;
    std::vector<eng::Subscription> taps_;
};

}  // namespace game
