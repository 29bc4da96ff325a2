#pragma once

#include <string>

namespace eng {

// Hands a saved file to the player. On the desktop it stays where it was saved, in the
// player's own folder; the browser's files live inside the page, so it is offered to
// the browser's share sheet, or as a download.
class FileOffer {
public:
    static void offer(const std::string& path, const std::string& title, const std::string& text);
};

}  // namespace eng
