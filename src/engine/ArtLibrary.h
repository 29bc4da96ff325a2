#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArtData.h"
#include "DisplayObject.h"
#include "MovieClip.h"

namespace eng {

// The symbol library: every art class by name, loaded from JSON files of a folder.
class ArtLibrary {
public:
    static ArtLibrary& instance();

    // Loads every *.json file of the folder. On a malformed file returns false with
    // `error` naming the file and the position of the fault.
    bool loadFolder(const std::string& dir, std::string& error);
    // Loads one document's text (for tests); `source` names it in errors.
    bool loadText(const std::string& text, const std::string& source, std::string& error);
    void clear();

    bool has(const std::string& symbol) const;
    // Builds a new display object of the symbol; null for an unknown name.
    DisplayObjectPtr create(const std::string& symbol) const;
    MovieClipPtr createClip(const std::string& symbol) const;

    std::vector<std::string> symbolNames() const;
    std::shared_ptr<const TimelineData> timeline(const std::string& symbol) const;
    std::shared_ptr<const ShapeData> shape(const std::string& symbol) const;
    std::shared_ptr<const TextData> text(const std::string& symbol) const;

    // Every clip and container symbol as JSON: class, frames, labels, nested child names.
    std::string listJson() const;

private:
    std::map<std::string, std::shared_ptr<const TimelineData>> timelines_;
    std::map<std::string, std::shared_ptr<const ShapeData>> shapes_;
    std::map<std::string, std::shared_ptr<const TextData>> texts_;
};

}  // namespace eng
