/*
 * Manages the folder of saved matches: writing, listing, loading, marking and copying them. File
 * names begin with the time of saving, and list and prune go by the order of the names, so a new
 * naming scheme has to keep that order. save writes its file first and prunes afterwards, which
 * makes the new one count against the limit. What is read goes through ReplayFile::parse, which
 * decides whether it is a replay.
 */
#include "game/replays/Replays.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/DataFile.h"
#include "engine/LocalShareSheet.h"
#include "engine/Settings.h"
#include "game/shell/Tessal.h"

namespace game {

namespace fs = std::filesystem;

namespace {

fs::path folder() { return fs::path(Tessal::dataDir()) / Replays::FOLDER; }

bool isReplayName(const fs::path& p) {
    return p.extension() == ".json" && p.filename().string().rfind("replay-", 0) == 0;
}

// Oldest first: names carry the time and a two-digit count within the same
// second.
std::vector<fs::path> files() {
    std::vector<fs::path> out;
    std::error_code ec;
    // Errors go into ec instead of being thrown; a folder that does not exist yet ends the loop at
    // once and gives an empty list.
    for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec))
        if (isReplayName(it->path())) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string inFolder(const fs::path& p) { return (fs::path(Replays::FOLDER) / p.filename()).string(); }

void prune() {
    std::vector<fs::path> unkept;
    for (const auto& p : files()) {
        std::string text, why, error;
        // A file that cannot be read is left alone, while one that reads but does not parse counts
        // as unkept and can be removed.
        if (eng::DataFile::read(p.string(), text, error) != eng::DataFile::Read::Done) continue;
        auto r = ReplayFile::parse(text, why);
        if (!r || !r->kept) unkept.push_back(p);
    }
    const auto limit = static_cast<std::size_t>(std::max(0, Replays::limit()));
    std::error_code ec;
    // Written as i + limit because size - limit would wrap around with fewer files than the limit.
    // With 23 unkept files and a limit of 20, i takes 0, 1 and 2, the three oldest.
    for (std::size_t i = 0; i + limit < unkept.size(); ++i) fs::remove(unkept[i], ec);
}

}  // namespace

int Replays::limit() { return eng::Settings::integer("replaysKept", DEFAULT_KEPT); }

std::string Replays::path(const std::string& file) {
    fs::path p(file);
    return p.is_absolute() ? file : (fs::path(Tessal::dataDir()) / p).string();
}

std::string Replays::save(const ReplayFile& replay) {
    std::error_code ec;
    fs::create_directories(folder(), ec);
    const std::string stem = "replay-" + eng::DataFile::timestamp() + "-";
    // After the last one of the same second, also when older ones were pruned.
    int count = 1;
    for (const auto& p : files()) {
        const std::string name = p.stem().string();
        // The digits after the stem give the count: a file ending in 07 makes the next one 08.
        if (name.rfind(stem, 0) == 0) count = std::max(count, std::atoi(name.c_str() + stem.size()) + 1);
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", count);
    const fs::path target = folder() / (stem + digits + ".json");
    std::string error;
    if (!eng::DataFile::replace(target.string(), replay.toText(), error)) {
        std::fprintf(stderr, "wrendle: cannot write the replay %s: %s\n", target.string().c_str(), error.c_str());
        return "";
    }
    prune();
    return inFolder(target);
}

std::vector<Replays::Entry> Replays::list() {
    std::vector<Entry> out;
    auto all = files();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        std::string why;
        // By its name in the data folder: the folder's own path may be relative.
        const std::string file = inFolder(*it);
        if (auto r = load(file, why)) out.push_back({file, std::move(*r)});
    }
    return out;
}

std::optional<ReplayFile> Replays::load(const std::string& file, std::string& why) {
    std::string text, error;
    if (eng::DataFile::read(path(file), text, error) != eng::DataFile::Read::Done) {
        why = error.empty() ? "it cannot be read" : "it cannot be read: " + error;
        return std::nullopt;
    }
    return ReplayFile::parse(text, why);
}

eng::ShareOutcome Replays::share(const ReplayFile& replay) {
    eng::ShareOutcome out;
    const fs::path shared = fs::path(Tessal::dataDir()) / eng::LocalShareSheet::FOLDER;
    std::error_code ec;
    fs::create_directories(shared, ec);
    const std::string base = "wrendle-replay-" + eng::DataFile::timestamp();
    std::string name = base + ".json";
    // Takes the first free name, base.json, then base-2.json, base-3.json and so on, so an earlier
    // copy from the same second is not overwritten.
    for (int n = 2; fs::exists(shared / name, ec); ++n) name = base + "-" + std::to_string(n) + ".json";
    std::string error;
    if (!eng::DataFile::replace((shared / name).string(), replay.toText(), error)) {
        out.error = "cannot write " + (shared / name).string() + ": " + error;
        return out;
    }
    out.saved = true;
    out.file = (fs::path(eng::LocalShareSheet::FOLDER) / name).string();
    return out;
}

bool Replays::keep(const std::string& file, bool kept) {
    std::string why;
    auto r = load(file, why);
    if (!r) return false;
    // toText writes the whole file anew with the changed flag; the checksum stays the same, as
    // kept is not hashed.
    r->kept = kept;
    std::string error;
    if (eng::DataFile::replace(path(file), r->toText(), error)) return true;
    std::fprintf(stderr, "wrendle: cannot mark the replay %s: %s\n", file.c_str(), error.c_str());
    return false;
}

}  // namespace game
