/*
 * Turns files dropped into a folder into push notification signals. The constructor records the
 * names already there; each poll lists the folder again, then reads, parses and deletes each file
 * before emitting its text, as resumed for a recorded name and as received otherwise. Names that
 * could not be handled go into a set that the listing skips, so a bad file neither repeats its
 * message nor holds up the others.
 */
#include "InboxPushNotifications.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataFile.h"

namespace eng {

namespace fs = std::filesystem;

InboxPushNotifications::InboxPushNotifications(const std::string& dataDir) : dir_(dataDir + "/" + FOLDER) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    for (auto& n : waiting()) atStart_.insert(n);
}

std::vector<std::string> InboxPushNotifications::waiting() {
    std::vector<std::string> names;
    std::error_code ec;
    auto it = fs::directory_iterator(dir_, ec);
    // The error-code overloads keep a listing failure from throwing; names gathered before it are
    // still returned.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || name.find(".damaged-") != std::string::npos || faulty_.count(name))
            continue;
        std::error_code kind;
        if (it->is_regular_file(kind)) names.push_back(name);
    }
    // Said once while the folder cannot be listed; each poll tries again.
    if (ec && !toldUnreadable_)
        std::fprintf(stderr, "wrendle: cannot read the push notification inbox %s (%s); none are received meanwhile\n",
                     dir_.c_str(), ec.message().c_str());
    toldUnreadable_ = bool(ec);
    // Names compare as text, so "10.json" is delivered before "9.json".
    std::sort(names.begin(), names.end());
    return names;
}

void InboxPushNotifications::init(const std::string& appId, const std::string& senderId, bool autoRegister) {
    appId_ = appId;
    senderId_ = senderId;
    autoRegister_ = autoRegister;
}

void InboxPushNotifications::poll() {
    for (auto& name : waiting()) {
        const std::string path = dir_ + "/" + name;
        const bool atStart = atStart_.erase(name) > 0;
        std::string text, error;
        const DataFile::Read read = DataFile::read(path, text, error);
        // The file vanished after the listing. Its name is not marked faulty, so a later file may
        // reuse it.
        if (read == DataFile::Read::Missing) continue;
        if (read == DataFile::Read::Failed) {
            // Left where it is and not tried again this run: it may be readable later.
            faulty_.insert(name);
            std::fprintf(stderr, "wrendle: cannot read the push notification %s (%s); it is not delivered\n",
                         path.c_str(), error.c_str());
            continue;
        }
        // With exceptions off, bad JSON, an empty file included, yields a discarded value. Parsing
        // is only a check: the signal carries the raw text.
        if (nlohmann::json::parse(text, nullptr, false).is_discarded()) {
            std::string kept = DataFile::keepAside(path);
            if (kept.empty()) faulty_.insert(name);
            std::fprintf(stderr, "wrendle: the push notification %s is not a JSON payload; %s\n", path.c_str(),
                         kept.empty() ? "it could not be moved aside" : ("kept as " + kept).c_str());
            continue;
        }
        std::error_code ec;
        fs::remove(path, ec);
        if (ec) {
            // Delivered only once it is gone, so it is never delivered twice.
            faulty_.insert(name);
            std::fprintf(stderr, "wrendle: cannot remove the push notification %s (%s); it is not delivered\n",
                         path.c_str(), ec.message().c_str());
            continue;
        }
        (atStart ? resumed : received).emit(text);
    }
    // From the second poll on, a file reusing a recorded name counts as received.
    atStart_.clear();
}

}  // namespace eng
