#pragma once

#include <functional>
#include <string>

#include "Image.h"

namespace eng {

// How a share ended. `saved` is false when the player cancelled or it failed (then
// `error` says why); `file` names what the player can find, when there is one.
struct ShareOutcome {
    bool saved = false;
    std::string file, textFile, error;
};

// The device's share sheet: an image with a subject and a plain-text message.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // `done` runs exactly once, on the display thread, whatever the outcome.
    virtual void share(const Image& image, const std::string& subject, const std::string& message,
                       std::function<void(const ShareOutcome&)> done) = 0;
};

}  // namespace eng
