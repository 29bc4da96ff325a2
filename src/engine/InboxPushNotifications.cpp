/*
 * Turns files in a folder into push events. The constructor notes the names already present;
 * poll() lists the folder, checks that each file parses as JSON, removes it and emits its text,
 * using the noted names to choose between the two signals.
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

namespace {
std::vector<std::string> waiting(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || name.find(".damaged-") != std::string::npos) continue;
        if (it->is_regular_file(ec)) names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes names set the delivery order; it is by
    // character, so 10 comes before 2.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

InboxPushNotifications::InboxPushNotifications(const std::string& dataDir) : dir_(dataDir + "/" + FOLDER) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    for (auto& n : waiting(dir_)) atStart_.insert(n);
}

void InboxPushNotifications::init(const std::string& appId, const std::string& senderId, bool autoRegister) {
    appId_ = appId;
    senderId_ = senderId;
    autoRegister_ = autoRegister;
}

void InboxPushNotifications::poll() {
    for (auto& name : waiting(dir_)) {
        const std::string path = dir_ + "/" + name;
        const bool atStart = atStart_.erase(name) > 0;
        std::string text;
        if (!DataFile::read(path, text) || nlohmann::json::parse(text, nullptr, false).is_discarded()) {
            std::string kept = DataFile::keepAside(path);
            std::fprintf(stderr, "wrendle: the push notification %s is not a JSON payload; %s\n", path.c_str(),
                         kept.empty() ? "it could not be moved aside" : ("kept as " + kept).c_str());
            continue;
        }
        // Removal comes before delivery, so a payload is not emitted again by a later poll; a file
        // that cannot be removed would otherwise repeat at every poll.
        std::error_code ec;
        fs::remove(path, ec);
        if (ec) {
            std::fprintf(stderr, "wrendle: cannot remove the push notification %s; it is not delivered\n",
                         path.c_str());
            continue;
        }
        (atStart ? resumed : received).emit(text);
    }
    // From the second poll on, a file counts as received even if it reuses a name seen at the
    // start.
    atStart_.clear();
}

}  // namespace eng
