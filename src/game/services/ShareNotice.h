#pragma once

#include <functional>
#include <memory>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "engine/ShareSheet.h"
#include "engine/Timer.h"
#include "game/services/ServiceOverlay.h"

namespace game {

// The short notice after a share: the file the picture went to, or that it could not
// be saved. It closes by itself after a few seconds, or on a tap or the back key; the
// callback runs once, when it closes.
class ShareNotice : public ServiceOverlay {
public:
    static constexpr double SHOWN_MS = 3000;

    // Shows the notice; without a stage the callback runs at once.
    // `savedId` is the string that names what was saved ("[FILE]" stands for the file).
    static void show(const eng::ShareOutcome& outcome, std::function<void()> closed,
                     const std::string& savedId = "SHARE_SAVED");
    // The text shown for an outcome.
    static std::string text(const eng::ShareOutcome& outcome, const std::string& savedId = "SHARE_SAVED");
    static ShareNotice* showing() { return topmostOf<ShareNotice>(); }

    const char* typeName() const override { return "ShareNotice"; }

protected:
    void onClosed() override;

private:
    void build(const eng::ShareOutcome& outcome, const std::string& savedId);

    std::function<void()> closed_;
    eng::MovieClipPtr art_;
    eng::TimerPtr timer_;
    eng::Subscription tap_;
};

}  // namespace game
