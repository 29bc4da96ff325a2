#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Per-deployment settings: one JSON document of defaults, optionally overridden key by
// key by a user document (nested objects are merged the same way). The defaults are
// also the schema: an override must keep its default's kind (boolean, whole number,
// number, text, list, object), and a key the defaults lack is said on standard error.
class Settings {
public:
    // Replaces the loaded settings. A missing or malformed file gives false and an
    // error naming the file and the line and column of the fault. A faulty defaults
    // file keeps the settings held before the call; a faulty user file still leaves
    // the defaults in force, and so does an override of the wrong kind (the error names
    // the key). An empty userPath means defaults only.
    static bool load(const std::string& defaultsPath, const std::string& userPath, std::string& error);

    // The merged document (null before the first successful load).
    static const nlohmann::json& get();
    // A top-level string setting, or "" when it is absent or not a string.
    static std::string text(const std::string& key);
    // A top-level boolean setting, or `fallback` when it is absent or not a boolean.
    static bool boolean(const std::string& key, bool fallback);
    // A top-level whole-number setting, or `fallback` when it is absent or not a number.
    static int integer(const std::string& key, int fallback);

    static void resetForTests();
};

}  // namespace eng
