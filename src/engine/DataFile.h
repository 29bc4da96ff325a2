#pragma once

#include <string>
#include <vector>

namespace eng {

// Small files of user data: read whole, replaced whole, and damaged ones kept aside.
class DataFile {
public:
    enum class Read { Done, Missing, Failed };
    // Missing when there is no file (a dangling link included); Failed, with the
    // reason in `error`, when something is there but cannot be read as a file.
    static Read read(const std::string& path, std::string& text, std::string& error);
    // Writes beside the file, flushes it to the disk and renames it over the file, so
    // a reader never sees half a file. False, with the reason, when it cannot.
    static bool replace(const std::string& path, const std::string& text, std::string& error);
    // Moves a damaged file (and its companions, named by suffix) to
    // PATH.damaged-TIMESTAMP; the new name, or "" when it could not be moved.
    static std::string keepAside(const std::string& path, const std::vector<std::string>& companions = {});
    // The local time now as YYYYMMDD, BETWEEN, HHMMSS: for names of kept and saved files.
    static std::string timestamp(char between = '-');
};

}  // namespace eng
