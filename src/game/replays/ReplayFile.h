#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

// One recorded match as it is kept in a file: what the match was built from
// (the seed of the random source, the two participants, the announcer's state)
// and every input with the frame it came in, with a checksum over all of it and
// the result the match reached. The layout is written out in docs/replay.md.
struct ReplayFile {
    // Local matches are written as version 1; an online match, which carries the
    // service's updates, as version 2.
    static constexpr int VERSION = 1;
    static constexpr int ONLINE_VERSION = 2;
    static constexpr const char* FORMAT = "wrendle-replay";

    struct Participant {
        int skin = 0;
        std::string name;
        bool ai = false;
    };
    // As the file and the harness's dumps write one.
    static nlohmann::json toJson(const Participant& p);
    // The announcer's state when the match began: his lines and the draws he
    // makes depend on it.
    struct Announcer {
        bool muted = false, away = false;
        std::vector<std::string> nags;
        std::vector<int> general;
    };
    // A half pressed or released, the pause asked for or closing, the announcer
    // switched in the pause: one letter each.
    enum class Code : char {
        LeftDown = 'L',
        LeftUp = 'l',
        RightDown = 'R',
        RightUp = 'r',
        Pause = 'P',
        Resume = 'p',
        Announcer = 'V',
    };
    struct Input {
        std::uint32_t frame = 0;
        Code code = Code::LeftDown;
        bool operator==(const Input&) const = default;
    };
    // One update of the online service as the running exchange took it: the state
    // letter and the first and the second player's health and strength, as sent.
    struct Update {
        std::uint32_t frame = 0;
        std::string letter;
        int health1 = 0, health2 = 0, strength1 = 0, strength2 = 0;
        bool operator==(const Update&) const = default;
    };
    struct Result {
        bool finished = false;  // a side won its second round; otherwise the match was left
        int cantLeft = 0, cantRight = 0;
        double healthLeft = 0, healthRight = 0;
        bool operator==(const Result&) const = default;
    };

    std::string game;             // the version of the game that recorded it
    std::string date;             // UTC, YYYY-MM-DDTHH:MM:SSZ
    std::string mode = "versus";  // "versus", "tournament" or "online"
    std::uint64_t seed = 0;
    Participant p1, p2;
    Announcer announcer;
    std::uint32_t frames = 0;  // frames from the start of the match to the end of the recording
    std::vector<Input> inputs;
    Result result;
    bool kept = false;  // spared when old replays are pruned
    // Online matches: whether the local player (always on the left) was the
    // service's second player, and the updates that reached the fight.
    bool side = false;
    std::vector<Update> updates;

    bool online() const { return mode == "online"; }
    int version() const { return online() ? ONLINE_VERSION : VERSION; }

    std::string toText() const;
    // The file's checksum: FNV-1a 64 over the canonical text of everything above
    // but `kept`, as 16 lower-case hexadecimal digits.
    std::string checksum() const;
    // The file, or nothing with the reason in `why` (foreign, incompatible,
    // damaged).
    static std::optional<ReplayFile> parse(const std::string& text, std::string& why);
    static bool validCode(char c);
    // A letter an update may carry in a file: one or more of A-Z and a-z.
    static bool validLetter(const std::string& letter);
};

}  // namespace game
