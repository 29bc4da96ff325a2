/*
 * Looks up texts in the table of the selected language. Selecting a language parses its
 * compiled-in XML into a list of id and text pairs, which getString() searches and the label
 * setters write into text fields. changeLanguage() also updates the game's language setting and
 * stores it for the next start.
 */
#include "StringManager.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdio>

#include "engine/Container.h"
#include "engine/Settings.h"
#include "engine/TextField.h"
#include "game/shell/Game.h"
#include "game/shell/Tessal.h"

extern const char wrendle_strings_EN[];
extern const char wrendle_strings_ES[];
extern const char wrendle_strings_PT[];

namespace game {

const std::vector<std::string> StringManager::languagues = {"EN", "ES", "PT"};

namespace {

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void replaceAll(std::string& s, const std::string& token, const std::string& by) {
    // The search resumes after the inserted text, so a replacement that contains the token is not
    // expanded again. The token must not be empty.
    for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + by.size()))
        s.replace(at, token.size(), by);
}

}  // namespace

StringManager& StringManager::getInstance() {
    static StringManager instance;
    return instance;
}

std::string StringManager::tableSource(const std::string& code) {
    if (code == "EN") return wrendle_strings_EN;
    if (code == "ES") return wrendle_strings_ES;
    if (code == "PT") return wrendle_strings_PT;
    return "";
}

void StringManager::select(const std::string& code) {
    selected_ = code;
    // Cleared first because parseTable() appends. If parsing fails the table stays empty and
    // getString() returns the ids themselves.
    entries_.clear();
    std::string error;
    if (!parseTable(tableSource(code), entries_, error))
        std::fprintf(stderr, "strings: table %s is not readable XML (%s)\n", code.c_str(), error.c_str());
}

bool StringManager::parseTable(const std::string& source, Entries& entries, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(source.data(), source.size());
    if (!parsed) {
        error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    // A missing id or text reads as an empty string, and XML without a "data" element yields no
    // entries but still counts as success.
    for (pugi::xml_node str : doc.child("data").children("STR"))
        entries.emplace_back(str.attribute("id").value(), str.text().get());
    return true;
}

// Falls back to the Spanish table if nothing was selected yet. The first entry wins when an id
// occurs twice, and an unknown id is returned as its own text.
std::string StringManager::getString(const std::string& id) {
    if (selected_.empty()) select("ES");
    for (const auto& [key, text] : entries_)
        if (key == id) return text;
    return id;
}

void StringManager::setLabel(const std::string& id, eng::TextField& field) { field.setText(getString(id)); }

void StringManager::setLabels(eng::Container& root, const std::vector<std::pair<std::string, std::string>>& fieldIds) {
    for (const auto& [path, id] : fieldIds)
        if (auto field = root.get<eng::TextField>(path)) setLabel(id, *field);
}

// Only the table lookup ignores case: "es" selects "ES", but the code is kept and stored as given.
// An unknown code leaves the selected table as it was.
void StringManager::changeLanguage(const std::string& code) {
    const std::string table = upper(code);
    for (const auto& known : languagues)
        if (known == table) select(table);
    Game::LANGUAGE = code;
    Tessal::getInstance().saveSO("language", code);
}

std::string StringManager::withStoreLink(const std::string& text) {
    std::string out = text;
    replaceAll(out, "[STORE_LINK]", eng::Settings::text("storeLink"));
    replaceAll(out, "[HASHTAGS]", eng::Settings::text("shareHashtags"));
    return out;
}

void StringManager::resetForTests() {
    StringManager& s = getInstance();
    s.selected_.clear();
    s.entries_.clear();
}

}  // namespace game
