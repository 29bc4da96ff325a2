#pragma once

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "engine/TextField.h"
#include "game/shell/Screen.h"

namespace game {

// The credits: the two authors as thumbs in their own costumes beside a rolling list.
// A run of taps on the left thumb sets the online mode's second flag; a run on the
// right one opens a console that wipes all progress ("PURGEX") or shows a performance
// overlay ("GAUGE").
class Credits : public Screen {
public:
    // The costume frames of the two authors.
    static constexpr const char* LEFT_COSTUME = "AuthorLeft";
    static constexpr const char* RIGHT_COSTUME = "AuthorRight";

    explicit Credits(const nlohmann::json& params = nullptr);
    std::string className() const override { return "Credits"; }
    void init() override;
    void destroy() override;
    void onBackButton() override;

    void tapLeftThumb();
    void tapRightThumb();

    // The wipe of the console: store, roster, rings and statistics back to nothing.
    static void purge();

    int _multCount = 0;
    int _count = 0;
    eng::TextFieldPtr _codigo;
    eng::MovieClipPtr _asset;

private:
    void onConsoleChange();
    void stopListening();

    eng::Subscription leftTap_, rightTap_, backTap_, consoleChange_;
};

}  // namespace game
