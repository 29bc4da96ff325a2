#pragma once

#include <string>

#include "engine/Events.h"

namespace eng {
class Stage;
}

namespace app {

// Opens a replay file handed to the game (`--replay FILE`, or a file dropped on the
// window or the browser's page) on the replay screen. One asked for during a screen
// change is held until the change is over, so that none is lost.
class ReplayOpener {
public:
    explicit ReplayOpener(eng::Stage& stage);
    void open(const std::string& file);
    // A file is waiting for the screen change to end.
    bool pending() const { return !pending_.empty(); }

private:
    void tryOpen();
    std::string pending_;
    eng::Subscription dropped_, frame_;
};

}  // namespace app
