#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {
class Container;
class TextField;
}

namespace game {

// The localised strings: one table per language, compiled into the program.
class StringManager {
public:
    static const std::vector<std::string> languagues;  // "EN", "ES", "PT"

    static StringManager& getInstance();
    std::string getString(const std::string& id);
    void setLabel(const std::string& id, eng::TextField& field);
    // The art draws its texts in English: each (field path, string id) pair under root
    // that names a text field gets that string.
    void setLabels(eng::Container& root, const std::vector<std::pair<std::string, std::string>>& fieldIds);
    void changeLanguage(const std::string& code);
    // Which table is selected ("" before the first selection).
    const std::string& selectedTable() const { return selected_; }

    // The table's XML text for a language code (upper case), or "" for none.
    static std::string tableSource(const std::string& code);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // A table's (id, text) entries from its XML text; false, with the reason, when the
    // text is not readable XML.
    static bool parseTable(const std::string& source, Entries& entries, std::string& error);
    // Fills a share text's "[STORE_LINK]" and "[HASHTAGS]" from the settings
    // "storeLink" and "shareHashtags".
    static std::string withStoreLink(const std::string& text);
    static void resetForTests();

private:
    void select(const std::string& code);
    std::string selected_;
    Entries entries_;
};

}  // namespace game
