#pragma once

#include <map>
#include <memory>
#include <string>

#include "Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A named, typed key-value store in one SQLite file; every write is committed
// before the call returns. A damaged file is kept beside itself under a new name and a
// fresh store is started; an intact file that cannot be written is read into memory and
// played on from there, its writes lost at the end of the run. A write that fails (a
// full disk) keeps its value in memory, is said once, and is tried again with every
// later write.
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

    // Writes made while a batch lives are committed together when the outermost batch
    // ends, so a change of several keys is never half stored.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

private:
    int batchDepth_ = 0;
    bool batchFailed_ = false, toldUnsaved_ = false;
    // Changes not yet on the disk, and those of the running batch; an absent value
    // is a removal. They are read before the file.
    std::map<std::string, Value> pending_, batch_;
    bool open();
    bool write(const std::string& key, const Value& v);
    bool commit(const std::map<std::string, Value>& changes, std::string& why);
    void unsaved(const std::string& why);
    void saved();
    // The statement for SQL, prepared once per store and kept (null if it cannot be).
    sqlite3_stmt* prepared(const char* sql) const;
    std::string path_;
    sqlite3* db_ = nullptr;
    mutable std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace eng
