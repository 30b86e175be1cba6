/*
 * Exercises the file operations on real files in a temporary folder: atomic writes, removal of
 * leftover temporaries, reads, copies, removals and the change listener. Files are mostly laid out
 * with Put, which bypasses FileSystem, so the setup does not depend on the code under test. Failed
 * writes run as a parameterized suite that compares a snapshot of the folder from before the write
 * with one from after it.
 */
#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "tests/engine/platform/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// line can already read the file. Binary mode keeps the bytes as given.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts direct children, files and folders alike, without going into subfolders.
int EntriesIn(const std::string& folder) {
    return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Every path under a folder with the content of the regular files.
using Snapshot = std::map<std::string, std::string>;
// Folders map to an empty text, and a regular file that cannot be read to "?". The TargetIsAFolder
// layout, for one, gives save.txt with "" and save.txt/inside with "kept".
Snapshot TakeSnapshot(const std::string& folder) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        snapshot[path] = entry.is_regular_file() ? FileSystem::ReadFile(path).value_or("?") : "";
    }
    return snapshot;
}

using FileSystemTest = TempDataFolder;

TEST_F(FileSystemTest, AtomicWriteReplacesContentAndLeavesNoTemporary) {
    const std::string path = In("save.txt");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "old content, longer than the new"));
    // The length 6 keeps the NUL and what follows it; without it the string would stop at "new".
    // The text is shorter than the old one, so a leftover tail would show up as well.
    const std::string binary("new\0\xff\n", 6);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, binary));
    EXPECT_EQ(FileSystem::ReadFile(path), binary);
    EXPECT_EQ(EntriesIn(root), 1);
}

// A second writer of the same file (another game on the folder) is halfway through its own
// temporary: this write neither removes it nor writes through it.
TEST_F(FileSystemTest, AtomicWriteLeavesAnotherWritersTemporaryAlone) {
    const std::string path = In("save.txt");
    // One name lacks the two numbers of a temporary and the other has them. On the second pass
    // save.txt already exists, so that write replaces a file.
    for (const std::string& other : {path + ".tmp", path + ".tmp-1-1"}) {
        Put(other, "half of another save");
        ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "whole"));
        EXPECT_EQ(FileSystem::ReadFile(path), "whole");
        EXPECT_EQ(FileSystem::ReadFile(other), "half of another save") << other;
    }
}

TEST_F(FileSystemTest, RemoveTemporariesTakesOnlyWhatWritesLeft) {
    // A temporary's name is a non-empty name, then .tmp-, digits, a dash and digits, with nothing
    // after. The kept names each miss part of that: "a.tmp-12" has one number, ".tmp-1-1" has
    // nothing in front, and "notes.tmp-1-2.txt" goes on after the numbers.
    const char* left[] = {"GameDatax1.txt.tmp-12-1", "prefs.json.tmp-99999-12345"};
    const char* kept[] = {"GameDatax1.txt", "GameDatax1.txt.tmp", "a.tmp-12",         "a.tmp-x-1",
                          ".tmp-1-1",       "a.tmp-1-",           "notes.tmp-1-2.txt"};
    for (const char* name : left) {
        EXPECT_TRUE(FileSystem::IsTemporaryName(name)) << name;
        Put(In(name), "half");
    }
    for (const char* name : kept) {
        EXPECT_FALSE(FileSystem::IsTemporaryName(name)) << name;
        Put(In(name), "kept");
    }
    // The name fits the pattern, but it is a folder, and those stay.
    fs::create_directory(In("folder.tmp-1-1"));
    FileSystem::RemoveTemporaries(root);
    for (const char* name : left)
        EXPECT_FALSE(fs::exists(In(name))) << name;
    for (const char* name : kept)
        EXPECT_EQ(FileSystem::ReadFile(In(name)), "kept") << name;
    EXPECT_TRUE(fs::is_directory(In("folder.tmp-1-1")));
}

// One layout in which a write must fail. setUp builds it inside the test folder, and name becomes
// the last part of the test's name.
struct FailedWriteCase {
    const char* name;
    const char* target;  // relative to the test folder
    std::function<void(const std::string& root)> setUp;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailedWriteCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const FailedWriteCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedWriteTest : public TempDataFolder,
                        public ::testing::WithParamInterface<FailedWriteCase> {};

// Runs as root, so permissions cannot make a write fail: the failures come from the layout.
TEST_P(FailedWriteTest, ReturnsFalseLogsAndLeavesEverythingAsItWas) {
    GetParam().setUp(root);
    const std::string target = In(GetParam().target);
    // Taken after setUp, so the layout's own files count as the state to keep.
    const Snapshot before = TakeSnapshot(root);

    EXPECT_FALSE(FileSystem::WriteFileAtomic(target, "new"));
    EXPECT_TRUE(Log::Contains("cannot write " + target));

    // Catches a temporary left behind, a parent folder created on the way and a changed or missing
    // file in one comparison.
    EXPECT_EQ(TakeSnapshot(root), before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FailedWriteTest,
                         ::testing::Values(FailedWriteCase{"ParentIsAFile", "blocker/save.txt",
                                                           [](const std::string& root) {
                                                               Put(root + "/blocker", "a file");
                                                           }},
                                           FailedWriteCase{"ParentMissing", "missing/save.txt",
                                                           [](const std::string&) {}},
                                           FailedWriteCase{
                                               "TargetIsAFolder", "save.txt",
                                               [](const std::string& root) {
                                                   fs::create_directory(root + "/save.txt");
                                                   // The file inside makes the snapshot show whether
                                                   // the folder was emptied or replaced to make room.
                                                   Put(root + "/save.txt/inside", "kept");
                                               }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemTest, ReadAndExistsTellFilesFromEverythingElse) {
    Put(In("empty"), "");
    fs::create_directory(In("folder"));

    // An empty file gives an empty string, not nullopt, so callers can tell it from a missing one.
    EXPECT_EQ(FileSystem::ReadFile(In("empty")), "");
    EXPECT_TRUE(FileSystem::FileExists(In("empty")));

    EXPECT_EQ(FileSystem::ReadFile(In("missing")), std::nullopt);
    EXPECT_FALSE(FileSystem::FileExists(In("missing")));
    // Checked before the folder is read, since that read does log.
    EXPECT_TRUE(Log::Lines().empty()) << "a missing file is not an error";

    EXPECT_EQ(FileSystem::ReadFile(In("folder")), std::nullopt);
    EXPECT_FALSE(FileSystem::FileExists(In("folder")));
    EXPECT_TRUE(Log::Contains("cannot read " + In("folder")));
}

TEST_F(FileSystemTest, CopyKeepsTheSourceAndRemoveToleratesMissingFiles) {
    Put(In("save.txt"), "damaged {");
    ASSERT_TRUE(FileSystem::CopyFile(In("save.txt"), In("save.txt.damaged")));
    EXPECT_EQ(FileSystem::ReadFile(In("save.txt.damaged")), "damaged {");
    EXPECT_EQ(FileSystem::ReadFile(In("save.txt")), "damaged {");

    EXPECT_FALSE(FileSystem::CopyFile(In("missing"), In("copy")));
    EXPECT_FALSE(fs::exists(In("copy")));

    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
    EXPECT_FALSE(fs::exists(In("save.txt")));
    // Removing a file that is already gone still counts as success.
    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
}

// The listener captures nothing, so it reaches the list through a global. That outlives a test,
// hence the clear at the start.
std::vector<std::string> g_changes;

// The listener hears each change that took effect, with its file, and nothing else.
TEST_F(FileSystemTest, ChangeListenerHearsWritesAndRemovalsThatHappened) {
    g_changes.clear();
    FileSystem::SetChangeListener([](const char* path) { g_changes.push_back(path); });
    ASSERT_TRUE(FileSystem::WriteFileAtomic(In("save.txt"), "one"));
    EXPECT_FALSE(FileSystem::WriteFileAtomic(In("missing/save.txt"), "lost"));
    ASSERT_TRUE(FileSystem::CopyFile(In("save.txt"), In("copy.txt")));
    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
    // Succeeds with nothing to remove, so the listener is not called a second time.
    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
    // Unset again, or the listener would go on hearing changes made by later tests.
    FileSystem::SetChangeListener(nullptr);
    EXPECT_TRUE(FileSystem::WriteFileAtomic(In("save.txt"), "unheard"));
    EXPECT_EQ(g_changes, (std::vector<std::string>{In("save.txt"), In("copy.txt"), In("save.txt")}))
        << "a write, a copy and a removal";
}

}  // namespace
}  // namespace engine
