#pragma once

#include <map>
#include <memory>
#include <string>

#include "Value.h"

struct sqlite3;

namespace eng {

// A named, typed key-value store in one SQLite file; every write is committed
// before the call returns. A file that cannot be opened or is damaged is kept beside
// itself under a new name and a fresh store is started.
class KeyValueStore {
public:
    // Opens (or creates) DIR/NAME.db.
    KeyValueStore(const std::string& dir, const std::string& name);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void set(const std::string& key, const Value& v);
    Value get(const std::string& key) const;
    bool has(const std::string& key) const { return !isAbsent(get(key)); }
    void clear();
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }

private:
    bool open();
    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace eng
