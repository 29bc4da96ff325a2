/*
 * Checks that an eng::KeyValueStore keeps typed values in an SQLite file through reopening, nested
 * batches, odd keys, damaged files, missing permissions and a full disk. Tests work in a temporary
 * folder, usually writing through one store and judging the result through a second one opened on
 * the same file, since the writer may answer from memory. Failure cases also capture standard
 * error, because the store reports trouble there. PermissionsBind, FullDisk and StderrPipe change
 * the state of the thread or process for a scope and put it back when they end, so their nesting
 * order matters.
 */
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <csignal>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Value.h"

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using eng::Value;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The stream closes on return, so the bytes are in the file before a store opens it. An
    // existing file is replaced.
    static void writeFile(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    // The order of the result is whatever the directory iterator gives.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }

    testsupport::TempDir tmp_{"kv"};
    // Refers to the path held by tmp_, so tmp_ has to stay declared first: members are initialised
    // in declaration order.
    const std::string& dir_ = tmp_.path();
};

TEST_F(KeyValueStoreTest, ValuesReadBackWithTheirTypeAfterReopen) {
    const std::vector<std::pair<std::string, Value>> cases = {
        {"flagTrue", true},
        {"flagFalse", false},
        {"zero", std::int64_t{0}},
        {"negative", std::int64_t{-3500}},
        {"big", std::int64_t{(1LL << 53) + 1}},  // would lose its last bit as a double
        {"realWhole", 3.0},                       // must stay a real, not become an integer
        {"realFraction", 12.345},
        {"emptyText", std::string()},
        {"accented", std::string("PORTUGUÊS ¿ñ?")},
        {"json", std::string("[0,1,37]")},
        {"embeddedNul", std::string("a\0b", 3)},
    };
    {
        KeyValueStore store(dir_, "wrendle");
        for (auto& [k, v] : cases) store.set(k, v);
        // Reads through the store that wrote the values; the second pass below runs after that
        // store has closed, so it depends on the file alone.
        for (auto& [k, v] : cases) EXPECT_EQ(store.get(k), v) << k;
    }
    KeyValueStore reopened(dir_, "wrendle");
    auto all = reopened.all();
    ASSERT_EQ(all.size(), cases.size());
    for (auto& [k, v] : cases) {
        // Checked before all[k], which would otherwise insert an absent value for a missing key.
        ASSERT_TRUE(all.count(k)) << k;
        EXPECT_EQ(all[k], v) << k;
        // Compares the type by name as well, so a 3.0 that came back as an integer is reported as
        // such.
        EXPECT_STREQ(eng::typeName(all[k]), eng::typeName(v)) << k;
    }
}

TEST_F(KeyValueStoreTest, WriteIsOnDiskBeforeTheCallReturns) {
    KeyValueStore writer(dir_, "wrendle");
    // The writer stays open throughout, so its closing cannot be what puts the data on disk.
    writer.set("rings", std::int64_t{3500});
    // A second connection sees only committed data.
    KeyValueStore reader(dir_, "wrendle");
    EXPECT_EQ(reader.get("rings"), Value(std::int64_t{3500}));
    writer.set("rings", std::int64_t{3400});
    EXPECT_EQ(reader.get("rings"), Value(std::int64_t{3400}));
    writer.clear();
    EXPECT_TRUE(reader.all().empty());
}

TEST_F(KeyValueStoreTest, ABatchIsStoredWholeWhenItsOutermostScopeEnds) {
    KeyValueStore writer(dir_, "wrendle");
    writer.set("rings", std::int64_t{3500});
    KeyValueStore reader(dir_, "wrendle");
    {
        // The outer scope decides when the changes are stored: closing the inner one leaves both
        // writes pending, and the end of the outer one stores them together.
        KeyValueStore::Batch outer(writer);
        writer.set("rings", std::int64_t{2500});
        {
            KeyValueStore::Batch inner(writer);
            writer.set("skins", std::string("[0,1,12]"));
        }
        // The writer sees its own pending changes, while the reader still gets the old state.
        EXPECT_EQ(writer.get("skins"), Value(std::string("[0,1,12]")));
        // Nothing of a half-made change is stored yet.
        EXPECT_EQ(reader.get("rings"), Value(std::int64_t{3500}));
        EXPECT_FALSE(reader.has("skins"));
    }
    EXPECT_EQ(reader.get("rings"), Value(std::int64_t{2500}));
    EXPECT_EQ(reader.get("skins"), Value(std::string("[0,1,12]")));
}

TEST_F(KeyValueStoreTest, AbsentValueRemovesTheKey) {
    KeyValueStore store(dir_, "wrendle");
    store.set("day", std::int64_t{5});
    EXPECT_TRUE(store.has("day"));
    // Setting an absent value deletes the key, so has() turns false instead of finding an empty
    // entry.
    store.set("day", Value{});
    EXPECT_FALSE(store.has("day"));
    EXPECT_TRUE(eng::isAbsent(store.get("never-written")));
}

TEST_F(KeyValueStoreTest, CreatesMissingFoldersRecursively) {
    // None of the three folders exists yet; the store has to create the whole chain and then add
    // ".db" to the name it was given.
    fs::path deep = fs::path(dir_) / "a" / "b" / "c";
    {
        KeyValueStore store(deep.string(), "wrendle");
        store.set("k", std::int64_t{1});
        EXPECT_EQ(store.path(), (deep / "wrendle.db").string());
    }
    EXPECT_TRUE(fs::exists(deep / "wrendle.db"));
}

TEST_F(KeyValueStoreTest, KeysAndValuesHoldingSqlAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "'); DROP TABLE kv; --", "x' OR '1'='1", "quote\"double", "semi;colon", "%", "_",
    };
    KeyValueStore store(dir_, "wrendle");
    store.set("rings", std::int64_t{3500});
    // The value carries SQL too and repeats the key, so a mix-up between the keys shows as a wrong
    // value.
    for (auto& k : keys) store.set(k, std::string("DELETE FROM kv WHERE key = '") + k + "'");
    auto all = store.all();
    // The extra one is "rings", which must outlive the keys that contain SQL.
    EXPECT_EQ(all.size(), keys.size() + 1);
    EXPECT_EQ(store.get("rings"), Value(std::int64_t{3500}));
    for (auto& k : keys) EXPECT_EQ(store.get(k), Value(std::string("DELETE FROM kv WHERE key = '") + k + "'")) << k;
    // Pattern characters must not match other keys.
    EXPECT_TRUE(eng::isAbsent(store.get("r%")));
    EXPECT_TRUE(eng::isAbsent(store.get("x")));
}

// Writes a real store with enough pages that cutting it in half breaks it.
std::string truncatedStore(const fs::path& scratch) {
    {
        // The store adds ".db" to the stem, so the file it writes is exactly scratch. The scope
        // closes it before the bytes are read.
        KeyValueStore big(scratch.parent_path().string(), scratch.stem().string());
        // 300 values of 900 characters come to 270,000 bytes of text, far more than one page.
        for (int i = 0; i < 300; ++i) big.set("key" + std::to_string(i), std::string(900, static_cast<char>('a' + i % 26)));
    }
    std::ifstream in(scratch, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(scratch);
    // The start of the file survives, so it still looks like a database. Half a file of whole
    // pages is a multiple of 256 bytes, so the extra 100 put the cut inside a page.
    return bytes.substr(0, bytes.size() / 2 + 100);
}

TEST_F(KeyValueStoreTest, DamagedFileIsKeptUnderANewNameAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::string bytes;
        bool journal;  // SQLite itself rolls a journal back into a file that has a valid header
    };
    const std::vector<Case> cases = {
        {"not a database", "these bytes are not an SQLite file at all, only some text\n", true},
        {"cut in half", truncatedStore(fs::path(dir_) / "scratch.db"), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path db = fs::path(dir_) / "wrendle.db";
        writeFile(db, c.bytes);
        // SQLite looks for a rollback journal under the database's name plus "-journal", so this
        // one would be taken as belonging to the damaged file.
        if (c.journal) writeFile(fs::path(dir_) / "wrendle.db-journal", "stale journal");

        testing::internal::CaptureStderr();
        {
            KeyValueStore store(dir_, "wrendle");
            EXPECT_TRUE(store.all().empty());
            store.set("rings", std::int64_t{7});
            EXPECT_EQ(store.get("rings"), Value(std::int64_t{7}));
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(db.string()), std::string::npos) << err;

        // The damaged file and its journal both keep this prefix, so the ending alone tells them
        // apart.
        auto kept = filesStartingWith("wrendle.db.damaged-");
        std::vector<fs::path> mains, journals;
        for (auto& p : kept) (p.string().ends_with("-journal") ? journals : mains).push_back(p);
        ASSERT_EQ(mains.size(), 1u);
        // The bytes must be the ones written above: the old file is moved aside, not repaired or
        // rewritten.
        EXPECT_EQ(readFile(mains[0]), c.bytes);
        ASSERT_EQ(journals.size(), c.journal ? 1u : 0u);
        if (c.journal) {
            EXPECT_EQ(readFile(journals[0]), "stale journal");
        }
        // The message has to give both names, the store's path and where the damaged file went.
        EXPECT_NE(err.find(mains[0].string()), std::string::npos) << err;

        // The fresh store is a real file, not a stand-in for this run only.
        KeyValueStore reopened(dir_, "wrendle");
        EXPECT_EQ(reopened.get("rings"), Value(std::int64_t{7}));

        // Clears the folder for the next case, whose counts of kept files would otherwise include
        // these.
        for (auto& p : kept) fs::remove(p);
        fs::remove(db);
    }
}

TEST_F(KeyValueStoreTest, ForeignTableOfTheSameNameCountsAsDamage) {
    fs::path db = fs::path(dir_) / "wrendle.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &raw), SQLITE_OK);
    // The file is a valid database, and the kv table exists but lacks the store's columns, so only
    // a look at the table itself can tell that it is unusable.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE kv (something_else INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    testing::internal::CaptureStderr();
    KeyValueStore store(dir_, "wrendle");
    store.set("skins", std::string("[0,1]"));
    // The text is dropped; the capture only keeps the expected warning out of the test output.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.get("skins"), Value(std::string("[0,1]")));
    EXPECT_EQ(filesStartingWith("wrendle.db.damaged-").size(), 1u);
}

// Permission bits bind root only without its override of them; for the scope this
// thread gives that up (and takes it back after).
class PermissionsBind {
public:
    PermissionsBind() {
        // Any other user is taken as bound by permission bits already, so nothing is changed and
        // dropped_ stays false.
        if (geteuid() != 0) return;
        // Version 3 of the interface passes capabilities as two 32-bit halves, hence the arrays of
        // two. The header's pid stays 0, which means the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32, so they sit in the first half. Only the
        // effective set is lowered; the permitted set keeps them, which is what lets the
        // destructor raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionsBind() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    // A copy would restore the saved capabilities a second time, possibly while the original scope
    // still needs them lowered.
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

TEST_F(KeyValueStoreTest, StoreThatCannotBeWrittenIsPlayedOnInMemoryAndKeptIntact) {
    struct Case {
        const char* what;
        fs::path locked;  // made read-only
    };
    const fs::path db = fs::path(dir_) / "wrendle.db";
    const std::vector<Case> cases = {{"read-only file", db}, {"read-only folder", dir_}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(db);
        {
            KeyValueStore store(dir_, "wrendle");
            store.set("rings", std::int64_t{4200});
            store.set("skins", std::string("[0,1,37,80]"));
        }
        // Taken after the store has closed and before the lock, as the reference for the "file
        // changed" check.
        const std::string bytes = readFile(db);
        const auto perms = fs::status(c.locked).permissions();
        fs::permissions(c.locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        std::string err;
        {
            PermissionsBind bind;
            // Tries the lock before relying on it: append mode opens the file itself without
            // altering it, or creates a probe file in the locked folder. If that works, the
            // permission bits do not bind here and the test would prove nothing.
            if (std::FILE* f = std::fopen((c.locked == db ? db : db.parent_path() / "probe").c_str(), "a")) {
                std::fclose(f);
                // GTEST_SKIP returns from the test at once, so the permissions have to be put back
                // before it.
                fs::permissions(c.locked, perms);
                GTEST_SKIP() << "this process writes past permission bits";
            }
            testing::internal::CaptureStderr();
            {
                KeyValueStore store(dir_, "wrendle");
                EXPECT_EQ(store.get("rings"), Value(std::int64_t{4200}));
                EXPECT_EQ(store.get("skins"), Value(std::string("[0,1,37,80]")));
                store.set("rings", std::int64_t{3200});
                store.set("wins", std::int64_t{1});
                EXPECT_EQ(store.get("rings"), Value(std::int64_t{3200}));
                // Rings, skins and wins: two read from the file and one that exists only in
                // memory.
                EXPECT_EQ(store.all().size(), 3u);
            }
            err = testing::internal::GetCapturedStderr();
        }
        // Runs after bind has ended and before the store is reopened, which needs normal access
        // again.
        fs::permissions(c.locked, perms);

        // The first and last match coincide when the text occurs once, but also when it does not
        // occur at all; the next check excludes the second case.
        EXPECT_EQ(err.find("will not be saved"), err.rfind("will not be saved")) << "said once: " << err;
        EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;
        EXPECT_NE(err.find(db.string()), std::string::npos) << err;
        // The trailing dot keeps wrendle.db itself out of the match, so only a file moved aside
        // would be found.
        EXPECT_TRUE(filesStartingWith("wrendle.db.").empty()) << "an intact file was moved aside";
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
        EXPECT_TRUE(readFile(db) == bytes) << "the file changed";
        KeyValueStore reopened(dir_, "wrendle");
        // The file still holds 4200: the 3200 and the win lasted only as long as the store that
        // took them.
        EXPECT_EQ(reopened.get("rings"), Value(std::int64_t{4200}));
        EXPECT_FALSE(reopened.has("wins"));
    }
}

TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemory) {
    // A folder that cannot exist: its parent is a plain file.
    writeFile(fs::path(dir_) / "plain", "x");
    std::string folder = (fs::path(dir_) / "plain" / "sub").string();

    testing::internal::CaptureStderr();
    KeyValueStore store(folder, "wrendle");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("memory"), std::string::npos) << err;
    // Even without a file, path() gives the place that was asked for, and the warning names it.
    EXPECT_NE(err.find(store.path()), std::string::npos) << err;

    store.set("rings", std::int64_t{3500});
    store.set("language", std::string("ES"));
    EXPECT_EQ(store.get("rings"), Value(std::int64_t{3500}));
    EXPECT_EQ(store.all().size(), 2u);
}

// A full disk: writes past the size limit fail with EFBIG (SIGXFSZ ignored).
class FullDisk {
public:
    FullDisk() {
        // By default this signal ends the process; ignored, it lets the write return an error that
        // the store can handle.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit full = saved_;
        // Lowers only the soft limit to one byte. The hard limit stays as it was, so the process
        // may raise the soft one again.
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() { room(); }
    // Called by hand to end the shortage early and again by the destructor; the second call just
    // sets the same saved values.
    void room() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Standard error into a pipe: a capture file would be bound by the size limit too.
class StderrPipe {
public:
    StderrPipe() {
        // If no pipe can be made, saved_ stays -1 and standard error is left alone; text() then
        // returns an empty string.
        if (pipe(fds_) != 0) return;
        saved_ = dup(2);
        // Nothing reads the pipe until text() is called, so what is written in between has to fit
        // into its buffer.
        dup2(fds_[1], 2);
    }
    std::string text() {
        if (saved_ < 0) return "";
        // Descriptor 2 and fds_[1] are the two write ends. Both have to be gone before the loop
        // below, because read() reports the end only once no writer is left and would otherwise
        // wait forever.
        dup2(saved_, 2);
        close(saved_);
        close(fds_[1]);
        // Marks the pipe as finished, so the destructor's call after a call by hand returns at
        // once.
        saved_ = -1;
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(fds_[0]);
        return out;
    }
    // Gives standard error back even if the test never asked for the text.
    ~StderrPipe() { text(); }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

TEST_F(KeyValueStoreTest, WritesOnAFullDiskAreKeptInMemoryAndSavedWhenThereIsRoom) {
    std::string err;
    {
        KeyValueStore store(dir_, "wrendle");
        store.set("rings", std::int64_t{4200});
        store.set("skins", std::string("[0,1]"));
        // Declared outside the FullDisk scope, so it also catches what the store says once there
        // is room again.
        StderrPipe said;
        {
            FullDisk disk;
            {
                // The batch ends while the disk is full, so its two changes cannot reach the file
                // and have to stay pending together.
                KeyValueStore::Batch purchase(store);
                store.set("rings", std::int64_t{3200});
                store.set("skins", std::string("[0,1,37]"));
            }
            store.set("wins", std::int64_t{1});
            // A removal made during the shortage must be remembered as well: the file still holds
            // "[0,1]" for this key.
            store.set("skins", Value{});
            EXPECT_EQ(store.get("rings"), Value(std::int64_t{3200}));
            EXPECT_FALSE(store.has("skins"));
            // Rings and wins are left, since skins was removed.
            EXPECT_EQ(store.all().size(), 2u);
            disk.room();
            // The first write with room again has to carry the earlier pending changes to the file
            // along with its own.
            store.set("losses", std::int64_t{2});
        }
        err = said.text();
    }
    EXPECT_EQ(err.find("cannot save progress"), err.rfind("cannot save progress")) << "said once: " << err;
    EXPECT_NE(err.find("cannot save progress"), std::string::npos) << err;
    EXPECT_NE(err.find("saved to " + (fs::path(dir_) / "wrendle.db").string() + " again"), std::string::npos) << err;

    // Looks at the file alone: the batch's 3200, the win, the removal of skins and the late loss
    // must have arrived.
    KeyValueStore reopened(dir_, "wrendle");
    EXPECT_EQ(reopened.get("rings"), Value(std::int64_t{3200}));
    EXPECT_EQ(reopened.get("wins"), Value(std::int64_t{1}));
    EXPECT_EQ(reopened.get("losses"), Value(std::int64_t{2}));
    EXPECT_FALSE(reopened.has("skins"));
}

}  // namespace
