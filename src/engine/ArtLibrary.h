#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArtData.h"
#include "DisplayObject.h"
#include "MovieClip.h"

namespace eng {

// The symbol library: every art class by name, loaded from JSON files of a folder.
// Loading checks each document's JSON and indexes its symbols by id and type; a
// symbol's content is parsed when it is first asked for, so start-up pays only for the
// art it shows.
class ArtLibrary {
public:
    static ArtLibrary& instance();

    // Loads every *.json file of the folder. On malformed JSON, a symbol without an id or
    // type, or an id defined twice, returns false with `error` naming the file and the
    // position of the fault.
    bool loadFolder(const std::string& dir, std::string& error);
    // Loads one document's text (for tests); `source` names it in errors.
    bool loadText(const std::string& text, const std::string& source, std::string& error);
    void clear();

    // Parses every symbol not parsed yet; false with the first fault in `error` (the
    // file, then where in the symbol and what is wrong).
    bool check(std::string& error) const;
    // Told of a fault in a symbol's content found when the symbol is first asked for;
    // the lookup then answers as for an unknown name. By default the fault is printed and
    // the program ends with status 1, as a fault found at loading ends it.
    using FaultHandler = std::function<void(const std::string& error)>;
    void setFaultHandler(FaultHandler handler);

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
    struct Document;
    // A symbol as indexed: where its object lies in its document, and what parsing it gave.
    struct Entry {
        enum class Kind { Shape, Text, Clip, Sprite } kind = Kind::Shape;
        std::shared_ptr<const Document> doc;
        std::size_t begin = 0, end = 0;
        bool parsed = false;
        std::string fault;
        std::shared_ptr<const TimelineData> timeline;
        std::shared_ptr<const ShapeData> shape;
        std::shared_ptr<const TextData> text;
    };
    // The entry, parsed; null for an unknown name or a damaged symbol.
    const Entry* parsed(const std::string& symbol) const;
    void parse(Entry& e) const;

    mutable std::map<std::string, Entry, std::less<>> symbols_;
    FaultHandler onFault_;
};

}  // namespace eng
