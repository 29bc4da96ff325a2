#pragma once

#include "engine/Events.h"
#include "game/replays/ReplayFile.h"

namespace eng {
class Stage;
}

namespace game {

class Level;
class InputManager;

// Writes down a match as it is played: the presses and releases that get
// through to it, the pause and the announcer switch, each with the number of
// frames since the match began, and in an online match the service's updates
// the fight took; when the match is over or left, the replay is saved (Replays).
class ReplayRecorder {
public:
    // Takes the seed, the participants and the announcer as they stand now.
    explicit ReplayRecorder(const Level& level);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Counts the frames of the stage and listens to the halves of the input.
    void attach(eng::Stage& stage, InputManager& input);
    void add(ReplayFile::Code code);
    // Online matches: which of the service's players the local one is, and each
    // update as the running exchange takes it (before it acts on it: the last one
    // ends the match).
    void setSide(bool secondPlayer);
    void addUpdate(const std::string& letter, int health1, int health2, int strength1, int strength2);
    // The end of the match (`finished`: a side won it) or of its screen: saves
    // the replay once, with the match's numbers as its result.
    void finish(const Level& level, bool finished);

    const ReplayFile& replay() const { return replay_; }
    // Frames counted since the match began.
    std::uint32_t frame() const { return frame_; }
    // The saved file (relative to the data folder), empty until saved.
    const std::string& file() const { return file_; }

    // The announcer's state now, as a replay keeps it.
    static ReplayFile::Announcer announcerNow();

private:
    ReplayFile replay_;
    std::string file_;
    std::uint32_t frame_ = 0;
    bool muted_ = false, done_ = false;
    eng::Subscription frameSub_;
};

}  // namespace game
