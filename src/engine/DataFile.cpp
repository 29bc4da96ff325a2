/*
 * Reads, replaces and sets aside whole files of user data, keeping no state between calls. A
 * caller reads first; a file whose text it cannot use goes to keepAside, which renames it out of
 * the way so that the next replace does not overwrite it. Reads and writes that fail report
 * through the return value, with a reason in `error`.
 */
#include "DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Persistence.h"

namespace eng {

namespace fs = std::filesystem;

// The separator is spliced into the strftime format, so '-' makes 9:05:07 end in "-090507".
std::string DataFile::timestamp(char between) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const char format[] = {'%', 'Y', '%', 'm', '%', 'd', between, '%', 'H', '%', 'M', '%', 'S', '\0'};
    char buf[32];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

DataFile::Read DataFile::read(const std::string& path, std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only an absent file is Missing; a refused permission is Failed, so a caller can tell it
        // from a first start.
        if (errno == ENOENT) return Read::Missing;
        error = std::strerror(errno);
        return Read::Failed;
    }
    struct stat st {};
    // Opening a folder read-only succeeds, so the type is checked on the open descriptor before
    // reading.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file";
        ::close(fd);
        return Read::Failed;
    }
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return Read::Failed;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return Read::Done;
}

bool DataFile::replace(const std::string& path, const std::string& text, std::string& error) {
    // The same folder means the same file system, which rename needs to swap the file in one step.
    const std::string tmp = path + ".new";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // A write may take only part: if 60 of 100 bytes go out, the next starts at 60 with 40 left.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the new name on incomplete data.
    bool ok = done == text.size() && ::fsync(fd) == 0;
    if (!ok) error = "cannot write " + tmp + ": " + std::strerror(errno);
    ::close(fd);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot put it in place: " + std::string(std::strerror(errno));
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    else Persistence::saved();
    return ok;
}

std::string DataFile::keepAside(const std::string& path, const std::vector<std::string>& companions) {
    std::error_code ec;
    const std::string base = path + ".damaged-" + timestamp();
    std::string target = base;
    auto taken = [&](const std::string& t) {
        if (fs::exists(t, ec)) return true;
        for (auto& s : companions)
            if (fs::exists(t + s, ec)) return true;
        return false;
    };
    // Tries base, base-2, base-3 and so on until the name is free for the file and for every
    // companion, so the set keeps one stem.
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    if (fs::exists(path, ec)) {
        // If this fails the companions stay too, beside the file they belong to.
        fs::rename(path, target, ec);
        if (ec) return "";
    }
    for (auto& suffix : companions) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

}  // namespace eng
