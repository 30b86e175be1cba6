#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "tests/engine/platform/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

int EntriesIn(const std::string& folder) {
    return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Every path under a folder with the content of the regular files.
using Snapshot = std::map<std::string, std::string>;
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
    const std::string binary("new\0\xff\n", 6);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, binary));
    EXPECT_EQ(FileSystem::ReadFile(path), binary);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(EntriesIn(root), 1);
}

TEST_F(FileSystemTest, AtomicWriteReplacesATemporaryLeftByACrash) {
    const std::string path = In("save.txt");
    Put(path + ".tmp", "half a save");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "whole"));
    EXPECT_EQ(FileSystem::ReadFile(path), "whole");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

struct FailedWriteCase {
    const char* name;
    const char* target;  // relative to the test folder
    std::function<void(const std::string& root)> setUp;
};

void PrintTo(const FailedWriteCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedWriteTest : public TempDataFolder,
                        public ::testing::WithParamInterface<FailedWriteCase> {};

// Runs as root, so permissions cannot make a write fail: the failures come from the layout.
TEST_P(FailedWriteTest, ReturnsFalseLogsAndLeavesEverythingAsItWas) {
    GetParam().setUp(root);
    const std::string target = In(GetParam().target);
    const Snapshot before = TakeSnapshot(root);

    EXPECT_FALSE(FileSystem::WriteFileAtomic(target, "new"));
    EXPECT_TRUE(Log::Contains("cannot write " + target));

    EXPECT_EQ(TakeSnapshot(root), before);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FailedWriteTest,
    ::testing::Values(
        FailedWriteCase{"ParentIsAFile", "blocker/save.txt",
                        [](const std::string& root) { Put(root + "/blocker", "a file"); }},
        FailedWriteCase{"ParentMissing", "missing/save.txt", [](const std::string&) {}},
        FailedWriteCase{"TargetIsAFolder", "save.txt",
                        [](const std::string& root) {
                            fs::create_directory(root + "/save.txt");
                            Put(root + "/save.txt/inside", "kept");
                        }},
        FailedWriteCase{"TemporaryNameTakenByAFolder", "save.txt",
                        [](const std::string& root) {
                            Put(root + "/save.txt", "old");
                            fs::create_directory(root + "/save.txt.tmp");
                            Put(root + "/save.txt.tmp/inside", "kept");
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemTest, ReadAndExistsTellFilesFromEverythingElse) {
    Put(In("empty"), "");
    fs::create_directory(In("folder"));

    EXPECT_EQ(FileSystem::ReadFile(In("empty")), "");
    EXPECT_TRUE(FileSystem::FileExists(In("empty")));

    EXPECT_EQ(FileSystem::ReadFile(In("missing")), std::nullopt);
    EXPECT_FALSE(FileSystem::FileExists(In("missing")));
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
    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
}

int g_changes = 0;

// The listener hears each change that took effect, and nothing else.
TEST_F(FileSystemTest, ChangeListenerHearsWritesAndRemovalsThatHappened) {
    g_changes = 0;
    FileSystem::SetChangeListener([] { ++g_changes; });
    ASSERT_TRUE(FileSystem::WriteFileAtomic(In("save.txt"), "one"));
    EXPECT_FALSE(FileSystem::WriteFileAtomic(In("missing/save.txt"), "lost"));
    ASSERT_TRUE(FileSystem::CopyFile(In("save.txt"), In("copy.txt")));
    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
    EXPECT_TRUE(FileSystem::RemoveFile(In("save.txt")));
    FileSystem::SetChangeListener(nullptr);
    EXPECT_TRUE(FileSystem::WriteFileAtomic(In("save.txt"), "unheard"));
    EXPECT_EQ(g_changes, 3) << "a write, a copy and a removal";
}

}  // namespace
}  // namespace engine
