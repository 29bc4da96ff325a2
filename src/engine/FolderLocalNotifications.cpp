/*
 * Keeps the notifications in memory and rewrites the whole JSON file when the list changes. The
 * constructor loads the list and notes which entries are already due. Delivery happens only in
 * poll, which has to be called regularly: it takes due entries off the list, saves, then emits
 * each payload on `resumed` if it was noted at the start and on `received` if not.
 */
#include "FolderLocalNotifications.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "DataFile.h"

namespace eng {

using nlohmann::json;

std::int64_t FolderLocalNotifications::systemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

FolderLocalNotifications::FolderLocalNotifications(const std::string& dir, Now now)
    : path_(dir + "/" + FILE_NAME), now_(now ? std::move(now) : Now(systemNow)) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    load();
    const std::int64_t t = now_();
    // Noted now because the first poll comes later: with a start at 1000 and a poll at 1500, an
    // entry due at 900 is resumed and one due at 1200 is received.
    for (auto& n : list_)
        if (n.dueMs <= t) dueAtStart_.push_back(n.id);
}

void FolderLocalNotifications::load() {
    std::string text, error;
    switch (DataFile::read(path_, text, error)) {
        case DataFile::Read::Missing: return;  // none scheduled yet
        case DataFile::Read::Failed:
            std::fprintf(stderr, "wrendle: cannot read the scheduled notifications in %s (%s); starting with none\n",
                         path_.c_str(), error.c_str());
            return;
        case DataFile::Read::Done: break;
    }
    // Entries gather here and reach list_ only when the whole file passes, so one bad entry
    // rejects them all.
    std::vector<LocalNotification> out;
    std::string why;
    // With exceptions off, bad text gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) why = "not a JSON list";
    for (size_t i = 0; why.empty() && i < doc.size(); ++i) {
        const json& e = doc[i];
        auto str = [&](const char* k) { return e.contains(k) && e[k].is_string(); };
        // Each contains must come before its [], since reading an absent key of a const json is
        // undefined.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("due") ||
            !e["due"].is_number_integer() || !str("title") || !str("message") || !str("text") || !str("payload")) {
            why = "entry " + std::to_string(i + 1) + " lacks an id, a due time or a text";
            break;
        }
        out.push_back({e["id"].get<int>(), e["due"].get<std::int64_t>(), e["title"].get<std::string>(),
                       e["message"].get<std::string>(), e["text"].get<std::string>(),
                       e["payload"].get<std::string>()});
    }
    if (why.empty()) {
        list_ = std::move(out);
        return;
    }
    // Moved away so that the next save does not overwrite the damaged file.
    std::string kept = DataFile::keepAside(path_);
    std::fprintf(stderr, "wrendle: the scheduled notifications in %s are damaged (%s); %s, starting with none\n",
                 path_.c_str(), why.c_str(), kept.empty() ? "it could not be moved aside" : ("kept as " + kept).c_str());
}

void FolderLocalNotifications::save() {
    json doc = json::array();
    for (auto& n : list_)
        doc.push_back({{"id", n.id}, {"due", n.dueMs}, {"title", n.title}, {"message", n.message}, {"text", n.text},
                       {"payload", n.payload}});
    std::string error;
    const bool saved = DataFile::replace(path_, doc.dump(1), error);
    // Said once while saves fail; each later change tries again.
    if (!saved && !toldUnsaved_)
        std::fprintf(stderr, "wrendle: cannot write the scheduled notifications to %s (%s); trying again at the next change\n",
                     path_.c_str(), error.c_str());
    // A successful save clears the flag, so a later run of failures is reported again.
    toldUnsaved_ = !saved;
}

void FolderLocalNotifications::schedule(const LocalNotification& n) {
    std::erase_if(list_, [&](const LocalNotification& m) { return m.id == n.id; });
    // A notification scheduled anew under this id before the first poll counts as received, not
    // resumed.
    std::erase(dueAtStart_, n.id);
    list_.push_back(n);
    save();
}

void FolderLocalNotifications::cancel(int id) {
    auto before = list_.size();
    std::erase_if(list_, [&](const LocalNotification& m) { return m.id == id; });
    std::erase(dueAtStart_, id);
    // An unknown id changes nothing, so the file is not written.
    if (list_.size() != before) save();
}

void FolderLocalNotifications::poll() {
    const std::int64_t t = now_();
    std::vector<std::pair<bool, std::string>> due;  // resumed?, payload
    for (auto it = list_.begin(); it != list_.end();) {
        if (it->dueMs > t) {
            ++it;
            continue;
        }
        bool atStart = std::find(dueAtStart_.begin(), dueAtStart_.end(), it->id) != dueAtStart_.end();
        due.emplace_back(atStart, it->payload);
        it = list_.erase(it);
    }
    // Cleared even when nothing is due: from the second poll on, everything is received.
    dueAtStart_.clear();
    if (due.empty()) return;
    // Saved before delivery, so that a program ending inside a handler does not deliver them again
    // at the next start.
    save();
    // Delivered once it is off the list, so a handler that schedules again is kept.
    for (auto& [atStart, payload] : due) (atStart ? resumed : received).emit(payload);
}

}  // namespace eng
