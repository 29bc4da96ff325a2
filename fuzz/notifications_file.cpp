// notifications.json as a data folder may hold it. A list that is read is written back
// and read again the same.

#include "FuzzSupport.h"

#include <filesystem>

#include "engine/FolderLocalNotifications.h"

namespace {
bool same(const std::vector<eng::LocalNotification>& a, const std::vector<eng::LocalNotification>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].dueMs != b[i].dueMs || a[i].title != b[i].title ||
            a[i].message != b[i].message || a[i].text != b[i].text || a[i].payload != b[i].payload)
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzz::scratch() + "/notifications";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    fuzz::writeFile(dir + "/" + eng::FolderLocalNotifications::FILE_NAME, fuzz::text(data, size));
    auto now = [] { return std::int64_t{0}; };
    eng::FolderLocalNotifications read(dir, now);
    auto list = read.scheduled();
    if (list.empty()) return 0;
    // Scheduling the last again rewrites the file with the whole list.
    read.schedule(list.back());
    eng::FolderLocalNotifications again(dir, now);
    auto expected = list;
    std::erase_if(expected, [&](const eng::LocalNotification& n) { return n.id == list.back().id; });
    expected.push_back(list.back());
    if (!same(again.scheduled(), expected)) std::abort();
    return 0;
}
