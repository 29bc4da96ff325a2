#include "KeyValueStore.h"

#include "DataFile.h"
#include "Persistence.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Column "type" holds one of these; the value column keeps SQLite's own storage class.
enum StoredType : int { Boolean = 1, Integer = 2, Real = 3, Text = 4 };

// One use of a kept statement, reset on every path out of a call.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    void bindText(int i, const std::string& s) {
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

Value readValue(sqlite3_stmt* st, int typeCol, int valueCol) {
    switch (sqlite3_column_int(st, typeCol)) {
        case Boolean: return sqlite3_column_int64(st, valueCol) != 0;
        case Integer: return static_cast<std::int64_t>(sqlite3_column_int64(st, valueCol));
        case Real: return sqlite3_column_double(st, valueCol);
        case Text: {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, valueCol));
            int n = sqlite3_column_bytes(st, valueCol);
            return std::string(p ? p : "", p ? static_cast<size_t>(n) : 0);
        }
        default: return {};
    }
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// A non-empty file without SQLite's header is rejected before SQLite touches it, so
// that a journal beside it is not rolled into it or removed.
bool lacksHeader(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size == 0) return false;
    static const char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got < sizeof head || std::memcmp(head, magic, sizeof head) != 0;
}

// "" when SQLite finds DB whole, else what it found (or why it could not look).
std::string quickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    std::string verdict;
    int step;
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!verdict.empty()) verdict += "; ";
        verdict += t ? t : "?";
    }
    sqlite3_finalize(check);
    if (step != SQLITE_DONE) return sqlite3_errmsg(db);
    return verdict == "ok" ? "" : verdict;
}

// Committed changes may still sit in a log beside the file (the game was stopped
// before it folded them in); reading the file alone would miss them.
bool hasLeftoverLog(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// PATH as the path part of an SQLite file URI.
std::string uriPath(const std::string& path) {
    std::string out = fs::absolute(path).string();
    std::string escaped;
    for (char c : out) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            escaped += buf;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// A read-only file, or a folder that refuses the journal, leaves the file readable but
// makes every write fail. A throwaway change rolled back tells.
bool writable(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) return false;
    std::string ignored;
    bool ok = exec(db, "BEGIN IMMEDIATE; CREATE TABLE kv_write_probe (x); ROLLBACK", ignored);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
    return ok;
}

// The whole of FROM, copied into a new in-memory database; FROM is closed.
sqlite3* copyToMemory(sqlite3* from, std::string& error) {
    sqlite3* mem = nullptr;
    if (sqlite3_open(":memory:", &mem) == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(mem, "main", from, "main");
        if (b) sqlite3_backup_step(b, -1);
        if (!b || sqlite3_backup_finish(b) != SQLITE_OK) {
            error = sqlite3_errmsg(mem);
            sqlite3_close(mem);
            mem = nullptr;
        }
    } else {
        error = "cannot open an in-memory database";
        sqlite3_close(mem);
        mem = nullptr;
    }
    sqlite3_close(from);
    return mem;
}

// Opens PATH as a store and checks it whole; on failure the handle is closed and
// the reason given. `intact` tells a file that is only out of reach (locked by
// someone else, or not ours to open) apart from a damaged one. An intact file that
// cannot be written is copied into memory and `readOnly` set.
sqlite3* openChecked(const std::string& path, std::string& error, bool& intact, bool& readOnly) {
    intact = false;
    readOnly = false;
    if (path != ":memory:" && lacksHeader(path)) {
        error = "file is not a database";
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& why) -> sqlite3* {
        error = why;
        int code = db ? sqlite3_errcode(db) & 0xff : rc & 0xff;
        intact = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_READONLY ||
                 code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_IOERR || code == SQLITE_FULL;
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, 2000);

    std::string verdict = quickCheck(db);
    // A log-mode file in a folder that cannot be written (or on a full disk) has
    // nowhere for its index beside it; with no log left over it is whole, and can be
    // read as it stands.
    int code = sqlite3_errcode(db) & 0xff;
    if (!verdict.empty() &&
        (code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_IOERR || code == SQLITE_FULL) &&
        path != ":memory:" &&
        !hasLeftoverLog(path)) {
        sqlite3* frozen = nullptr;
        std::string uri = "file:" + uriPath(path) + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &frozen, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            quickCheck(frozen).empty()) {
            sqlite3_close(db);
            readOnly = true;
            db = copyToMemory(frozen, error);
            if (!db) {
                intact = true;
                return nullptr;
            }
            verdict.clear();
        } else {
            sqlite3_close(frozen);
        }
    }
    if (!verdict.empty()) return fail(verdict);

    if (path != ":memory:" && !readOnly && !writable(db)) {
        readOnly = true;
        db = copyToMemory(db, error);
        if (!db) {
            intact = true;
            return nullptr;
        }
    }

    // Every commit reaches the disk before the call returns. A log (write-ahead) file
    // takes one flush per commit where a rollback journal takes several.
    std::string why;
    if (!readOnly && path != ":memory:" && !exec(db, "PRAGMA journal_mode = WAL", why)) return fail(why);
    if (!exec(db, "PRAGMA synchronous = FULL", why) ||
        !exec(db,
              "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, "
              "type INTEGER NOT NULL, value)",
              why))
        return fail(why);
    // A table of the same name but another shape would only fail later, at a write.
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv LIMIT 1", -1, &probe, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    sqlite3_finalize(probe);
    return db;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& dir, const std::string& name) {
    fs::path p = dir.empty() ? fs::path(name + ".db") : fs::path(dir) / (name + ".db");
    path_ = p.string();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
    }
    open();
}

KeyValueStore::~KeyValueStore() {
    std::string why;
    if (!pending_.empty()) commit(pending_, why);
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
}

sqlite3_stmt* KeyValueStore::prepared(const char* sql) const {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (!db_) return nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store: cannot prepare \"%s\": %s\n", sql, sqlite3_errmsg(db_));
        return nullptr;
    }
    statements_.emplace(sql, st);
    return st;
}

bool KeyValueStore::open() {
    std::string error;
    bool intact = false, readOnly = false;
    db_ = openChecked(path_, error, intact, readOnly);
    if (db_ && readOnly)
        std::fprintf(stderr, "store: %s cannot be written; playing on with its values in memory, progress will not be saved\n",
                     path_.c_str());
    if (db_) return !readOnly;

    std::error_code ec;
    bool present = fs::exists(path_, ec) || fs::exists(path_ + "-journal", ec) || fs::exists(path_ + "-wal", ec);
    if (present && !intact) {
        std::string kept = DataFile::keepAside(path_, {"-journal", "-wal", "-shm"});
        if (!kept.empty()) {
            std::fprintf(stderr, "store: %s is damaged or unreadable (%s); kept as %s, starting a fresh store\n",
                         path_.c_str(), error.c_str(), kept.c_str());
            db_ = openChecked(path_, error, intact, readOnly);
            if (db_) return true;
        } else {
            std::fprintf(stderr, "store: %s is damaged or unreadable (%s) and cannot be moved aside\n",
                         path_.c_str(), error.c_str());
        }
    }

    std::fprintf(stderr, "store: cannot open %s (%s); playing on with values in memory, progress will not be saved\n",
                 path_.c_str(), error.c_str());
    db_ = openChecked(":memory:", error, intact, readOnly);
    if (!db_) std::fprintf(stderr, "store: even an in-memory store failed (%s)\n", error.c_str());
    return false;
}

bool KeyValueStore::write(const std::string& key, const Value& v) {
    Statement st(prepared(isAbsent(v) ? "DELETE FROM kv WHERE key = ?1"
                                      : "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)"));
    if (!st) return false;
    st.bindText(1, key);
    sqlite3_stmt* s = st.get();
    if (auto b = std::get_if<bool>(&v)) {
        sqlite3_bind_int(s, 2, Boolean);
        sqlite3_bind_int(s, 3, *b ? 1 : 0);
    } else if (auto i = std::get_if<std::int64_t>(&v)) {
        sqlite3_bind_int(s, 2, Integer);
        sqlite3_bind_int64(s, 3, *i);
    } else if (auto d = std::get_if<double>(&v)) {
        sqlite3_bind_int(s, 2, Real);
        sqlite3_bind_double(s, 3, *d);
    } else if (auto t = std::get_if<std::string>(&v)) {
        sqlite3_bind_int(s, 2, Text);
        st.bindText(3, *t);
    }
    return sqlite3_step(s) == SQLITE_DONE;
}

void KeyValueStore::set(const std::string& key, const Value& v) {
    if (batchDepth_ > 0) {
        batch_[key] = v;
        // Once the batch has failed, nothing more is written: it is saved whole later.
        if (!batchFailed_ && !write(key, v)) batchFailed_ = true;
        return;
    }
    std::string why;
    if (pending_.empty()) {
        if (write(key, v)) return;
        why = db_ ? sqlite3_errmsg(db_) : "no database";
        pending_[key] = v;
        unsaved(why);
        return;
    }
    pending_[key] = v;
    if (!commit(pending_, why)) unsaved(why);
}

// Writes every change in CHANGES in one transaction; false, rolled back, with the
// reason, when they are not all stored.
bool KeyValueStore::commit(const std::map<std::string, Value>& changes, std::string& why) {
    if (!db_) return false;
    if (!exec(db_, "BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    for (auto& [key, v] : changes)
        if (!(ok = write(key, v))) break;
    if (!ok) why = sqlite3_errmsg(db_);
    if (ok && exec(db_, "COMMIT", why)) {
        pending_.clear();
        saved();
        return true;
    }
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", ignored);
    return false;
}

void KeyValueStore::unsaved(const std::string& why) {
    if (toldUnsaved_) return;
    toldUnsaved_ = true;
    std::fprintf(stderr, "store: cannot save progress to %s (%s); playing on with the values in memory, trying again at the next save\n",
                 path_.c_str(), why.c_str());
}

void KeyValueStore::saved() {
    Persistence::saved();
    if (!toldUnsaved_) return;
    toldUnsaved_ = false;
    std::fprintf(stderr, "store: progress is saved to %s again\n", path_.c_str());
}

Value KeyValueStore::get(const std::string& key) const {
    for (auto* changes : {&batch_, &pending_}) {
        auto it = changes->find(key);
        if (it != changes->end()) return it->second;
    }
    Statement st(prepared("SELECT type, value FROM kv WHERE key = ?1"));
    if (!st) return {};
    st.bindText(1, key);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return {};
    return readValue(st.get(), 0, 1);
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) {
    if (store_.batchDepth_++ > 0) return;
    // Changes not yet saved join the batch, and are saved with it.
    store_.batch_.swap(store_.pending_);
    store_.batchFailed_ = false;
    std::string why;
    if (!store_.db_ || !exec(store_.db_, "BEGIN IMMEDIATE", why)) {
        store_.batchFailed_ = true;
        return;
    }
    for (auto& [key, v] : store_.batch_)
        if (!store_.batchFailed_ && !store_.write(key, v)) store_.batchFailed_ = true;
}

KeyValueStore::Batch::~Batch() {
    if (--store_.batchDepth_ > 0) return;
    std::string why = store_.db_ ? sqlite3_errmsg(store_.db_) : "no database";
    sqlite3* db = store_.db_;
    if (!store_.batchFailed_ && db && sqlite3_get_autocommit(db) == 0 && exec(db, "COMMIT", why)) {
        store_.batch_.clear();
        store_.saved();
        return;
    }
    std::string ignored;
    if (db && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
    for (auto& [key, v] : store_.batch_) store_.pending_[key] = v;
    store_.batch_.clear();
    store_.unsaved(why);
}

void KeyValueStore::clear() {
    // Every key goes, those not yet saved included.
    Batch batch(*this);
    for (auto& [key, v] : all()) set(key, Value{});
}

std::map<std::string, Value> KeyValueStore::all() const {
    std::map<std::string, Value> out;
    Statement st(prepared("SELECT key, type, value FROM kv"));
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
        auto k = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        int n = sqlite3_column_bytes(st.get(), 0);
        out.emplace(std::string(k ? k : "", k ? static_cast<size_t>(n) : 0), readValue(st.get(), 1, 2));
    }
    for (auto* changes : {&pending_, &batch_})
        for (auto& [key, v] : *changes) {
            if (isAbsent(v))
                out.erase(key);
            else
                out[key] = v;
        }
    return out;
}

}  // namespace eng
