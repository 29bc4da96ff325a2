// Every file and folder of the data folder, each made wrong in every way a device can
// make it wrong: the game starts, plays, keeps what it had saved, and says each fault
// once on standard error.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <map>
#include <set>

#include "GameProcess.h"

namespace reliability {
namespace {

enum class Kind { File, Folder };
enum class Fault { FolderForFile, FileForFolder, DanglingLink, Unreadable, Unwritable };

// What the game keeps in its data folder. A new data file is one new row.
struct DataPath {
    const char* path;  // inside the data folder; "" is the data folder itself
    Kind kind;
    const char* named;  // what the game's messages name for it
};
const DataPath DATA_PATHS[] = {
    {"", Kind::Folder, ""},
    {"wrendle.db", Kind::File, "wrendle.db"},
    {"wrendle.db-wal", Kind::File, "wrendle.db"},
    {"analytics.jsonl", Kind::File, "analytics.jsonl"},
    {"notifications.json", Kind::File, "notifications.json"},
    {"notifications.json.new", Kind::File, "notifications.json"},
    {"inbox", Kind::Folder, "inbox"},
    {"Shared", Kind::Folder, "Shared"},
};

const char* name(Fault f) {
    switch (f) {
        case Fault::FolderForFile: return "a folder where a file belongs";
        case Fault::FileForFolder: return "a file where a folder belongs";
        case Fault::DanglingLink: return "a dangling link";
        case Fault::Unreadable: return "unreadable";
        case Fault::Unwritable: return "unwritable";
    }
    return "";
}

// Plays a little of everything that writes to the data folder: the store, analytics
// (every screen shown), the scheduled notifications (at start), a push from the inbox
// and a share.
std::string play(std::int64_t rings) {
    return "wait 4500\n"
           "expect-screen Menu\n"
           "store-set rings " + std::to_string(rings) + "\n"
           "open Versus {\"pvscpu\": true}\n"
           "wait 1500\n"
           "share-screen Look|at this\n"
           "deactivate\nactivate\n"
           "frames 30\n"
           "dump screen\n"
           "dump store\n";
}

std::int64_t ringsIn(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    std::int64_t rings = -1;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("rings") && j["rings"].contains("value")) rings = j["rings"]["value"].get<std::int64_t>();
    }
    return rings;
}

// The lines of standard error said more than once.
std::vector<std::string> repeated(const std::string& err) {
    std::istringstream lines(err);
    std::string line;
    std::map<std::string, int> seen;
    std::vector<std::string> twice;
    while (std::getline(lines, line))
        if (++seen[line] == 2) twice.push_back(line);
    return twice;
}

class DataFaults : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/wrendle-faults-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        work_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(work_, ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(work_, ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(work_, ec);
    }
    fs::path work_;
};

TEST_F(DataFaults, EveryDataPathMadeWrongInEveryWay) {
    const Fault faults[] = {Fault::FolderForFile, Fault::FileForFolder, Fault::DanglingLink, Fault::Unreadable,
                            Fault::Unwritable};
    for (auto& row : DATA_PATHS)
        for (Fault fault : faults) {
            if (fault == Fault::FolderForFile && row.kind != Kind::File) continue;
            if (fault == Fault::FileForFolder && row.kind != Kind::Folder) continue;
            SCOPED_TRACE(std::string(*row.path ? row.path : "the data folder") + ": " + name(fault));
            const fs::path data = work_ / "data";
            std::error_code ec;
            fs::remove_all(data, ec);
            fs::remove_all(work_ / "elsewhere", ec);

            // Progress saved on a sound folder first.
            Outcome first = runGame(data, play(4321));
            ASSERT_EQ(first.status, 0) << first.err;
            ASSERT_EQ(ringsIn(first.out), 4321);

            const fs::path target = *row.path ? data / row.path : data;
            if (!fs::exists(target) && fault >= Fault::Unreadable) {
                if (row.kind == Kind::Folder)
                    fs::create_directories(target);
                else
                    std::ofstream(target).close();
            }
            fs::perms before = fs::status(target, ec).permissions();
            const fs::path aside = work_ / "aside";
            fs::remove_all(aside, ec);
            auto moveAway = [&] {
                if (fs::exists(fs::symlink_status(target))) fs::rename(target, aside);
            };
            switch (fault) {
                case Fault::FolderForFile:
                    moveAway();
                    fs::create_directories(target / "something");
                    break;
                case Fault::FileForFolder:
                    moveAway();
                    std::ofstream(target) << "not a folder";
                    break;
                case Fault::DanglingLink:
                    moveAway();
                    fs::create_symlink(work_ / "elsewhere" / "gone", target);
                    break;
                case Fault::Unreadable: fs::permissions(target, fs::perms::none); break;
                case Fault::Unwritable:
                    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                    fs::perm_options::remove);
                    break;
            }

            // A push waits in the inbox, where it can be put.
            std::ofstream(data / "inbox" / "push.json") << R"({"extras": {}})";

            Outcome faulted = runGame(data, play(5000));
            EXPECT_EQ(faulted.status, 0) << faulted.err;
            EXPECT_NE(faulted.out.find("\"screen\":\"Versus\""), std::string::npos) << faulted.out;
            EXPECT_EQ(ringsIn(faulted.out), 5000) << "the game plays on with its values in memory";
            EXPECT_EQ(repeated(faulted.err), std::vector<std::string>{}) << faulted.err;

            // A fault the game could not mend is said.
            bool stays = false;
            switch (fault) {
                case Fault::FolderForFile: stays = fs::is_directory(fs::symlink_status(target)); break;
                case Fault::FileForFolder: stays = fs::is_regular_file(fs::symlink_status(target)); break;
                case Fault::DanglingLink: stays = fs::is_symlink(fs::symlink_status(target)) && !fs::exists(target, ec); break;
                case Fault::Unreadable:
                case Fault::Unwritable:
                    stays = fs::exists(target, ec) && fs::status(target, ec).permissions() != before;
                    break;
            }
            if (stays) {
                EXPECT_NE(faulted.err.find((data / row.named).string()), std::string::npos) << faulted.err;
            }

            // The fault undone, what was saved before is there.
            fs::permissions(target, before, ec);
            if (fault <= Fault::DanglingLink) {
                fs::remove_all(target);
                if (fs::exists(aside)) fs::rename(aside, target);
            }
            fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
            Outcome after = runGame(data, "wait 4500\nexpect-screen Menu\ndump store\n");
            EXPECT_EQ(after.status, 0) << after.err;
            std::int64_t rings = ringsIn(after.out);
            EXPECT_TRUE(rings == 4321 || rings == 5000) << rings;
        }
}

}  // namespace
}  // namespace reliability
