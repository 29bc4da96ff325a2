/*
 * Writes a match record as one line of JSON and reads it back, checking it on the way. toText
 * packs inputs and updates into compact strings and adds the checksum; parse settles format and
 * version first, then fills a fresh record member by member. The helpers throw Damaged with the
 * name of the bad part, which parse turns into the reason in why, so the caller gets a whole
 * record or none. Writers and readers share the grammar of the packed strings, so a change to one
 * has to be matched in the other.
 */
#include "game/replays/ReplayFile.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;

namespace {

// Seventeen significant digits bring a double back as the same value, so the checksum comes out
// equal after a trip through the file. 0.1 becomes 0.10000000000000001.
std::string exact(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

template <class T>
std::string joined(const std::vector<T>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ',';
        if constexpr (std::is_same_v<T, std::string>)
            out += item;
        else
            out += std::to_string(item);
    }
    return out;
}

// Frame and letter need no gap, since a number ends at the first non-digit: a press at frame 12
// and a release at 30 give "12L 30l". The file puts a space between entries, the checksum a comma.
std::string inputsText(const std::vector<ReplayFile::Input>& inputs, char between) {
    std::string out;
    for (const auto& in : inputs) {
        if (!out.empty()) out += between;
        out += std::to_string(in.frame);
        out += static_cast<char>(in.code);
    }
    return out;
}

// Letter A at frame 40 gives, for example, "40:A:100:80:3:5". A colon or a space inside the letter
// would break the entry apart, which is why validLetter keeps to plain letters.
std::string updatesText(const std::vector<ReplayFile::Update>& updates, char between) {
    std::string out;
    for (const auto& u : updates) {
        if (!out.empty()) out += between;
        out += std::to_string(u.frame) + ':' + u.letter;
        for (int n : {u.health1, u.health2, u.strength1, u.strength2}) out += ':' + std::to_string(n);
    }
    return out;
}

// Each reader fails with the name of what it could not read.
struct Damaged {
    std::string what;
};

// The key is tested first because nlohmann's operator[] on a const object must not be given a
// missing key. The result refers into j, so j has to outlive it.
const json& member(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw Damaged{std::string("no ") + key};
    return j[key];
}

template <class T>
T read(const json& j, const char* key) {
    const json& v = member(j, key);
    // The type is checked before get, which would otherwise quietly turn 1.5 or true into the
    // integer 1. A double also accepts a whole number such as 100.
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) throw Damaged{key};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) throw Damaged{key};
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v.is_number()) throw Damaged{key};
    } else {
        if (!v.is_number_integer()) throw Damaged{key};
    }
    return v.get<T>();
}

ReplayFile::Participant readParticipant(const json& j, const char* key) {
    const json& p = member(j, key);
    ReplayFile::Participant out;
    out.skin = read<int>(p, "skin");
    out.name = read<std::string>(p, "name");
    out.ai = read<bool>(p, "ai");
    if (out.skin < 0) throw Damaged{std::string(key) + ".skin"};
    return out;
}

// For "12L 30l", from_chars stops at L with frame 12, L is a known code and p moves past it; the
// next entry must then begin with one space. A trailing space fails, since no number follows it.
// Equal frames pass, and an empty text gives no inputs.
std::vector<ReplayFile::Input> readInputs(const std::string& text, std::uint32_t frames) {
    std::vector<ReplayFile::Input> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (!out.empty()) {
            if (*p != ' ') throw Damaged{"inputs"};
            ++p;
        }
        ReplayFile::Input in;
        auto [next, ec] = std::from_chars(p, end, in.frame);
        // next == end means a number without its letter, and is tested before *next is read. For
        // the unsigned frame, from_chars accepts no minus sign and reports a number beyond 32 bits
        // as an error.
        if (ec != std::errc() || next == end || !ReplayFile::validCode(*next)) throw Damaged{"inputs"};
        in.code = static_cast<ReplayFile::Code>(*next);
        // In the order they came, and all within the recording.
        if (in.frame > frames || (!out.empty() && in.frame < out.back().frame)) throw Damaged{"inputs"};
        out.push_back(in);
        p = next + 1;
    }
    return out;
}

// Entries FRAME:LETTER:H1:H2:F1:F2, one space between.
std::vector<ReplayFile::Update> readUpdates(const std::string& text, std::uint32_t frames) {
    std::vector<ReplayFile::Update> out;
    const char* p = text.data();
    const char* end = p + text.size();
    // Reads one ":N" at p and leaves p behind the number, so the calls below have to follow the
    // order of the values in the file. These are signed and may carry a minus.
    auto number = [&](auto& v) {
        if (p == end || *p != ':') throw Damaged{"updates"};
        auto [next, ec] = std::from_chars(p + 1, end, v);
        if (ec != std::errc()) throw Damaged{"updates"};
        p = next;
    };
    while (p < end) {
        if (!out.empty()) {
            if (*p != ' ') throw Damaged{"updates"};
            ++p;
        }
        ReplayFile::Update u;
        auto [next, ec] = std::from_chars(p, end, u.frame);
        if (ec != std::errc()) throw Damaged{"updates"};
        p = next;
        if (p == end || *p != ':') throw Damaged{"updates"};
        const char* letter = ++p;
        while (p < end && *p != ':') ++p;
        u.letter.assign(letter, p);
        if (!ReplayFile::validLetter(u.letter)) throw Damaged{"updates"};
        for (int* n : {&u.health1, &u.health2, &u.strength1, &u.strength2}) number(*n);
        if (u.frame > frames || (!out.empty() && u.frame < out.back().frame)) throw Damaged{"updates"};
        out.push_back(std::move(u));
    }
    return out;
}

}  // namespace

bool ReplayFile::validLetter(const std::string& letter) {
    if (letter.empty()) return false;
    for (char c : letter)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The list repeats the values of ReplayFile::Code. A code added to the enum has to be added here
// too, or readInputs refuses the files that hold it.
bool ReplayFile::validCode(char c) {
    for (char known : {'L', 'l', 'R', 'r', 'P', 'p', 'V'})
        if (c == known) return true;
    return false;
}

json ReplayFile::toJson(const Participant& p) { return {{"skin", p.skin}, {"name", p.name}, {"ai", p.ai}}; }

// Hashes a text built in a fixed order, so the layout of the JSON does not matter. Order and
// separators are part of the format: changing them makes parse refuse the files already saved.
// Neither game, date nor kept goes in, so these can differ without changing the sum.
std::string ReplayFile::checksum() const {
    auto person = [](const Participant& p) { return std::to_string(p.skin) + (p.ai ? " 1 " : " 0 ") + p.name; };
    std::string canon =
        std::string(FORMAT) + " " + std::to_string(version()) + "\n" + std::to_string(seed) + "\n" + mode + "\n" +
        person(p1) + "\n" + person(p2) + "\n" + (announcer.muted ? "1 " : "0 ") + (announcer.away ? "1 " : "0 ") +
        joined(announcer.nags) + " " + joined(announcer.general) + "\n" + std::to_string(frames) + "\n" +
        inputsText(inputs, ',') + "\n" + (result.finished ? "1 " : "0 ") + std::to_string(result.cantLeft) + " " +
        std::to_string(result.cantRight) + " " + exact(result.healthLeft) + " " + exact(result.healthRight) + "\n";
    if (online()) canon += std::string(side ? "1" : "0") + "\n" + updatesText(updates, ',') + "\n";
    std::uint64_t h = 14695981039346656037ULL;
    // The bytes are taken as unsigned because a signed char would spread its sign over the upper
    // bits of h for non-ASCII names. The multiplication wraps at 64 bits, as FNV-1a expects.
    for (unsigned char c : canon) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string ReplayFile::toText() const {
    // As a string the seed keeps all 64 bits even in JSON readers that hold numbers as doubles,
    // which are exact up to 2^53.
    json j = {{"format", FORMAT},
              {"version", version()},
              {"game", game},
              {"date", date},
              {"mode", mode},
              {"seed", std::to_string(seed)},
              {"p1", toJson(p1)},
              {"p2", toJson(p2)},
              {"announcer",
               {{"muted", announcer.muted},
                {"away", announcer.away},
                {"nags", announcer.nags},
                {"general", announcer.general}}},
              {"frames", frames},
              {"inputs", inputsText(inputs, ' ')},
              {"result",
               {{"finished", result.finished},
                {"cantLeft", result.cantLeft},
                {"cantRight", result.cantRight},
                {"healthLeft", result.healthLeft},
                {"healthRight", result.healthRight}}},
              {"checksum", checksum()},
              {"kept", kept}};
    if (online()) {
        j["side"] = side;
        j["updates"] = updatesText(updates, ' ');
    }
    return j.dump() + "\n";
}

std::optional<ReplayFile> ReplayFile::parse(const std::string& text, std::string& why) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("format") || j["format"] != FORMAT) {
        why = "it is not a Wrendle replay";
        return std::nullopt;
    }
    if (!j.contains("version") || !j["version"].is_number_integer()) {
        why = "it is damaged (no version)";
        return std::nullopt;
    }
    // The version is settled before the other members are read, so a file of another format is
    // reported as incompatible and not as damaged.
    const long long version = j["version"].get<long long>();
    if (version != VERSION && version != ONLINE_VERSION) {
        why = "it was made by another version of the game (replay format " + std::to_string(version) +
              "; this one plays formats " + std::to_string(VERSION) + " and " + std::to_string(ONLINE_VERSION) + ")";
        return std::nullopt;
    }
    try {
        ReplayFile r;
        r.game = read<std::string>(j, "game");
        r.date = read<std::string>(j, "date");
        r.mode = read<std::string>(j, "mode");
        // Each version holds its own kinds of match.
        if (version == VERSION ? r.mode != "versus" && r.mode != "tournament" : r.mode != "online")
            throw Damaged{"mode"};
        const std::string seed = read<std::string>(j, "seed");
        // from_chars stops at the first character that is no digit, so end is compared with the
        // end of the string: "12x" is refused, not read as 12.
        auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), r.seed);
        if (ec != std::errc() || end != seed.data() + seed.size() || seed.empty()) throw Damaged{"seed"};
        r.p1 = readParticipant(j, "p1");
        r.p2 = readParticipant(j, "p2");
        const json& a = member(j, "announcer");
        r.announcer.muted = read<bool>(a, "muted");
        r.announcer.away = read<bool>(a, "away");
        const json& nags = member(a, "nags");
        const json& general = member(a, "general");
        if (!nags.is_array() || !general.is_array()) throw Damaged{"announcer"};
        for (const json& n : nags) {
            if (!n.is_string()) throw Damaged{"announcer.nags"};
            r.announcer.nags.push_back(n.get<std::string>());
        }
        for (const json& g : general) {
            if (!g.is_number_integer() || g.get<long long>() < 0 || g.get<long long>() > 1000)
                throw Damaged{"announcer.general"};
            r.announcer.general.push_back(g.get<int>());
        }
        // Read into a wider signed type first, so that -1 or 4294967296 is refused instead of
        // wrapping in the cast to 32 bits.
        const long long frames = read<long long>(j, "frames");
        if (frames < 0 || frames > UINT32_MAX) throw Damaged{"frames"};
        r.frames = static_cast<std::uint32_t>(frames);
        r.inputs = readInputs(read<std::string>(j, "inputs"), r.frames);
        const json& res = member(j, "result");
        r.result.finished = read<bool>(res, "finished");
        r.result.cantLeft = read<int>(res, "cantLeft");
        r.result.cantRight = read<int>(res, "cantRight");
        r.result.healthLeft = read<double>(res, "healthLeft");
        r.result.healthRight = read<double>(res, "healthRight");
        if (j.contains("kept")) r.kept = read<bool>(j, "kept");
        if (r.online()) {
            r.side = read<bool>(j, "side");
            r.updates = readUpdates(read<std::string>(j, "updates"), r.frames);
        }
        // Comes last because checksum() works from the filled record, not from the text: a member
        // not yet read would be hashed with its default.
        if (read<std::string>(j, "checksum") != r.checksum()) throw Damaged{"its contents do not match its checksum"};
        return r;
    } catch (const Damaged& d) {
        why = "it is damaged (" + d.what + ")";
    } catch (const json::exception&) {
        why = "it is damaged (a value out of range)";
    }
    return std::nullopt;
}

}  // namespace game
