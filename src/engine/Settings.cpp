/*
 * Reads a document of defaults and an optional user document, checks the second against the first,
 * merges them and publishes the result as one process-wide JSON value. Loading works on local
 * documents and moves one into current() only when its outcome is known. The getters look up
 * top-level keys afresh on each call. Nothing here locks the shared value, so a load must not
 * overlap with reads on another thread.
 */
#include "Settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "DataFile.h"

namespace eng {

namespace {

// Built on first use, so it is ready even for callers in static initialisers. It starts as null,
// which the getters meet by testing is_object first.
nlohmann::json& current() {
    static nlohmann::json doc;
    return doc;
}

// Line and column (both from 1) of the byte at `offset`.
std::string position(const std::string& content, size_t offset) {
    if (offset > content.size()) offset = content.size();
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (content[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

bool readDocument(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string content, why;
    if (DataFile::read(path, content, why) != DataFile::Read::Done) {
        error = path + ": cannot be read";
        return false;
    }
    try {
        out = nlohmann::json::parse(content);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts the bytes read, the faulty one included.
        size_t at = e.byte > 0 ? static_cast<size_t>(e.byte - 1) : 0;
        std::string what = e.what();
        auto colon = what.rfind(": ");
        error = path + ": " + position(content, at) + ": " +
                (colon == std::string::npos ? what : what.substr(colon + 2));
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number past what a double holds: well formed, but no value to give.
        error = path + ": " + e.what();
        return false;
    }
    // A bare number or a list is valid JSON too, but merging and lookup by key need an object at
    // the root.
    if (!out.is_object()) {
        error = path + ": line 1, column 1: the document must be a JSON object";
        return false;
    }
    return true;
}

// Recurses only where both sides are objects; anything else, lists included, is replaced whole.
// {"a":{"x":1,"y":2}} overridden by {"a":{"y":3}} keeps x at 1 and sets y to 3. Keys that base
// lacks are added.
void mergeInto(nlohmann::json& base, const nlohmann::json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        auto found = base.find(it.key());
        if (found != base.end() && found->is_object() && it->is_object())
            mergeInto(*found, *it);
        else
            base[it.key()] = *it;
    }
}

// The kind a value must keep when overridden: its default's. A whole-number default
// takes whole numbers only; a real default takes any number.
std::string kind(const nlohmann::json& v) {
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer()) return "a whole number";
    // A real without a fraction counts as whole, so 3.0 may override a default of 3 while 3.5 may
    // not.
    if (v.is_number()) return std::floor(v.get<double>()) == v.get<double>() ? "a whole number" : "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

bool fits(const nlohmann::json& def, const nlohmann::json& v) {
    if (def.is_null()) return true;
    // Has to come before the kind comparison: kind calls a default of 2.0 whole, which would turn
    // down an override of 2.5.
    if (def.is_number_float()) return v.is_number();
    if (def.is_number()) return kind(v) == "a whole number";
    return kind(def) == kind(v);
}

// Holds the user document against the defaults: a value of another kind than its
// default is an error naming the key; a key the defaults lack is said on standard error.
bool checkAgainst(const nlohmann::json& defaults, const nlohmann::json& user, const std::string& prefix,
                  const std::string& path, std::string& error) {
    // Stops at the first value of a wrong kind. Unknown keys are only reported, and mergeInto
    // still adds them later. The prefix grows with each level, so a nested key is named in full,
    // as in "outer.inner".
    for (auto it = user.begin(); it != user.end(); ++it) {
        const std::string name = prefix + it.key();
        auto def = defaults.find(it.key());
        if (def == defaults.end()) {
            std::fprintf(stderr, "settings: %s: unknown setting \"%s\"\n", path.c_str(), name.c_str());
            continue;
        }
        if (def->is_object() && it->is_object()) {
            if (!checkAgainst(*def, *it, name + ".", path, error)) return false;
            continue;
        }
        if (!fits(*def, *it)) {
            error = path + ": setting \"" + name + "\" must be " + (def->is_number_float() ? "a number" : kind(*def)) +
                    ", like its default, not " + kind(*it);
            return false;
        }
    }
    return true;
}

}  // namespace

bool Settings::load(const std::string& defaultsPath, const std::string& userPath, std::string& error) {
    nlohmann::json defaults;
    if (!readDocument(defaultsPath, defaults, error)) return false;
    if (!userPath.empty()) {
        nlohmann::json user;
        // The check runs only on a document that parsed. On either failure false is returned with
        // the plain defaults in force, so false doesn't mean that there are no settings.
        if (!readDocument(userPath, user, error) || !checkAgainst(defaults, user, "", userPath, error)) {
            current() = std::move(defaults);
            return false;
        }
        // Merging waits for the whole check, so one bad override keeps out all the user's values,
        // not just its own.
        mergeInto(defaults, user);
    }
    current() = std::move(defaults);
    return true;
}

// The reference is to the live document: a later load changes what it shows and invalidates
// references to values inside it.
const nlohmann::json& Settings::get() { return current(); }

std::string Settings::text(const std::string& key) {
    const auto& doc = current();
    if (!doc.is_object()) return "";
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : "";
}

bool Settings::boolean(const std::string& key, bool fallback) {
    const auto& doc = current();
    if (!doc.is_object()) return fallback;
    auto it = doc.find(key);
    return it != doc.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

int Settings::integer(const std::string& key, int fallback) {
    const auto& doc = current();
    if (!doc.is_object()) return fallback;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return fallback;
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (it->is_number_float()) {
        double d = it->get<double>();
        // NaN fails both comparisons below and would reach the cast, which is undefined for it.
        if (std::isnan(d)) return fallback;
        // Clamps before casting, since converting a double outside the range of int is undefined.
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        return d <= lo ? lo : d >= hi ? hi : static_cast<int>(d);
    }
    // Read as unsigned because a value above the signed 64-bit range would turn negative and clamp
    // to the wrong end. 3000000000 gives 2147483647.
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        return u >= static_cast<std::uint64_t>(hi) ? hi : static_cast<int>(u);
    }
    auto i = it->get<std::int64_t>();
    return i <= lo ? lo : i >= hi ? hi : static_cast<int>(i);
}

// Back to null, the state before any load, so the typed getters return their fallbacks or an empty
// text again.
void Settings::resetForTests() { current() = nullptr; }

}  // namespace eng
