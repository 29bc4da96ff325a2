#pragma once

#include <functional>

namespace eng {

// Plays one full-screen ad on the display and says how it ended: watched to the end
// (true) or closed early (false). The local ad networks show their ads through it.
class AdPlayer {
public:
    virtual ~AdPlayer() = default;
    virtual void play(std::function<void(bool completed)> done) = 0;
};

}  // namespace eng
