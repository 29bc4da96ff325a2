#pragma once

#include <string>

namespace eng {

// Lets the player pick a file of their own to open. The picked file arrives as a file
// dropped on the window (Stage::fileDropped), so one path serves both. The browser has
// its file picker; a desktop takes files dropped on its window instead.
class FilePicker {
public:
    static bool available();
    // `accept` names the kinds offered, as ".json,application/json".
    static void pick(const std::string& accept);
};

}  // namespace eng
