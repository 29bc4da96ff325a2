/*
 * Reads, replaces and sets aside whole files with no state between calls, reporting file errors
 * through return values.
 */
#include "DataFile.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace fs = std::filesystem;

std::string DataFile::timestamp(char between) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const char format[] = {'%', 'Y', '%', 'm', '%', 'd', between, '%', 'H', '%', 'M', '%', 'S', '\0'};
    char buf[32];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

// A missing file leaves text untouched; a read error after opening returns false but may leave
// part of the file in it.
bool DataFile::read(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool DataFile::replace(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Flushing brings write errors out before the check below, so a full disk leaves the old
        // file in place.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

std::string DataFile::keepAside(const std::string& path, const std::vector<std::string>& companions) {
    std::error_code ec;
    const std::string base = path + ".damaged-" + timestamp();
    std::string target = base;
    // A name is also taken if a companion's new name exists, since a rename could overwrite it;
    // after the base the tries are base-2, then base-3.
    auto taken = [&](const std::string& t) {
        if (fs::exists(t, ec)) return true;
        for (auto& s : companions)
            if (fs::exists(t + s, ec)) return true;
        return false;
    };
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    if (fs::exists(path, ec)) {
        fs::rename(path, target, ec);
        if (ec) return "";
    }
    // Companions move even if the main file is missing, and their failures do not change the
    // result.
    for (auto& suffix : companions) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

}  // namespace eng
