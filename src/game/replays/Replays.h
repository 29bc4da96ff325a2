#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ShareSheet.h"
#include "game/replays/ReplayFile.h"

namespace game {

// The kept replays: the folder "Replays" of the data folder, one file a match,
// named after the time it was saved. The newest `replaysKept` (a setting) are
// kept, and every one the player marked to keep.
class Replays {
public:
    static constexpr const char* FOLDER = "Replays";
    static constexpr int DEFAULT_KEPT = 20;

    struct Entry {
        std::string file;  // relative to the data folder: "Replays/NAME.json"
        ReplayFile replay;
    };

    // Writes a new replay and prunes the old ones; the file's name, or "" when it
    // could not be written (said on standard error).
    static std::string save(const ReplayFile& replay);
    // Every readable replay, newest first; unreadable ones are skipped.
    static std::vector<Entry> list();
    // Reads one: a path relative to the data folder, or any other path.
    static std::optional<ReplayFile> load(const std::string& path, std::string& why);
    // Marks a kept replay to be spared by the pruning, or not.
    static bool keep(const std::string& file, bool kept);
    // A copy of a replay in the folder of shared pictures ("Shared/wrendle-replay-
    // YYYYMMDD-HHMMSS.json"), to be sent to a friend.
    static eng::ShareOutcome share(const ReplayFile& replay);
    static int limit();
    // The path for a file name as list() gives it.
    static std::string path(const std::string& file);
};

}  // namespace game
