#pragma once

#include <string>
#include <vector>

namespace eng {

// Small files of user data: read whole, replaced whole, and damaged ones kept aside.
class DataFile {
public:
    // False when the file cannot be read.
    static bool read(const std::string& path, std::string& text);
    // Writes beside the file and renames over it, so a reader never sees half a file.
    static bool replace(const std::string& path, const std::string& text);
    // Moves a damaged file (and its companions, named by suffix) to
    // PATH.damaged-TIMESTAMP; the new name, or "" when it could not be moved.
    static std::string keepAside(const std::string& path, const std::vector<std::string>& companions = {});
    // The local time now as YYYYMMDD, BETWEEN, HHMMSS: for names of kept and saved files.
    static std::string timestamp(char between = '-');
};

}  // namespace eng
