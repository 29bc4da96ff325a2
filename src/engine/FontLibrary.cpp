/*
 * Turns a family name and weight into an ordered list of loaded fonts, built on first request and
 * then served from a map. chain() picks the files and file() loads them, both under mutex_; the
 * folder has its own lock, taken briefly inside that one. Map entries are not erased or moved, so
 * returned lists stay usable after the lock is released.
 */
#include "FontLibrary.h"

#include <cstdio>

#ifndef WRENDLE_FONT_DIR
#define WRENDLE_FONT_DIR "assets/fonts"
#endif

namespace eng {

namespace {

struct Family {
    const char* name;
    const char* regular;
    const char* bold;
};

// The families the art and the code name, and their files.
constexpr Family FAMILIES[] = {
    {"Comic Neue", "ComicNeue-Regular.otf", "ComicNeue-Bold.otf"},
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
};

const Family* familyNamed(const std::string& name) {
    for (const Family& f : FAMILIES)
        if (name == f.name) return &f;
    return nullptr;
}

std::mutex& folderLock() {
    static std::mutex m;
    return m;
}

// Callers hold folderLock() while they use the reference.
std::string& folderSetting() {
    static std::string f = WRENDLE_FONT_DIR;
    return f;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    // Never destroyed: raster threads may still draw text while the process exits.
    static FontLibrary* const lib = new FontLibrary;
    return *lib;
}

void FontLibrary::setFolder(const std::string& folder) {
    std::lock_guard lock(folderLock());
    folderSetting() = folder;
}

std::string FontLibrary::folder() {
    std::lock_guard lock(folderLock());
    return folderSetting();
}

// Needs mutex_ held: it reads and fills loaded_ without locking.
const Font* FontLibrary::file(const std::string& name) {
    const std::string path = folder() + "/" + name;
    auto it = loaded_.find(path);
    if (it == loaded_.end()) {
        std::string err;
        // A failed load is stored as null, so it is not tried again.
        it = loaded_.emplace(path, Font::load(path, err)).first;
        if (!it->second) std::fprintf(stderr, "wrendle: %s\n", err.c_str());
    }
    return it->second.get();
}

const std::vector<const Font*>& FontLibrary::chain(const std::string& family, bool bold) {
    std::lock_guard lock(mutex_);
    // With the folder in the key, setFolder() leads to new lists and leaves earlier ones intact.
    const std::string key = folder() + "\n" + family + (bold ? "\nbold" : "");
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;
    std::vector<const Font*> fonts;
    const Family* own = familyNamed(family);
    if (!own && !family.empty()) std::fprintf(stderr, "wrendle: no font file for the family \"%s\"\n", family.c_str());
    for (const Family* f : {own, familyNamed("Comic Neue"), familyNamed("DejaVu Sans")}) {
        if (!f) continue;
        const Font* font = file(bold ? f->bold : f->regular);
        // One path gives one pointer, so repeats show: "DejaVu Sans" yields itself, then Comic
        // Neue, and its second turn is dropped.
        bool listed = false;
        for (const Font* g : fonts) listed = listed || g == font;
        if (font && !listed) fonts.push_back(font);
    }
    return chains_.emplace(key, std::move(fonts)).first->second;
}

}  // namespace eng
