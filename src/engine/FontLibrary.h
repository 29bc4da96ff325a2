#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Font.h"

namespace eng {

// The game's fonts, loaded by file name from one folder (the assets' fonts by default;
// the browser build packages the same files), and the order they are tried in for each
// character of a text.
class FontLibrary {
public:
    static FontLibrary& instance();
    // Takes effect for the fonts not loaded yet: set it before the first text.
    static void setFolder(const std::string& folder);
    static std::string folder();

    // The fonts a text in `family` is drawn with, each character in the first that has
    // it: the family's own, then Comic Neue, then DejaVu Sans. A missing file is reported
    // once on standard error and left out; the list stays valid for the process.
    const std::vector<const Font*>& chain(const std::string& family, bool bold);

private:
    const Font* file(const std::string& name);
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Font>> loaded_;  // by path; null: not loadable
    std::map<std::string, std::vector<const Font*>> chains_;
};

}  // namespace eng
