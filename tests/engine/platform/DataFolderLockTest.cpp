/*
 * Checks that a data folder has one DataFolderLock holder at a time, through the three outcomes of
 * Take: Held, Busy and Unusable. The tests start from the fixture's temporary folder, which Take
 * works on until DataFolder::SetOverride points elsewhere. Take answers through its return value
 * and puts the reason for a refusal in the string passed to it.
 */
#include "engine/platform/DataFolderLock.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/FileSystem.h"
#include "tests/engine/platform/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using DataFolderLockTest = TempDataFolder;

TEST_F(DataFolderLockTest, OneHolderAtATimeAndFreeAgainOnceItIsGone) {
    std::string error;
    // Kept in a unique_ptr so that the lock can be destroyed in mid-test: its end frees the
    // folder, and the same object that was told Busy can then take it.
    auto first = std::make_unique<DataFolderLock>();
    ASSERT_EQ(first->Take(error), DataFolderLock::Outcome::Held) << error;
    EXPECT_TRUE(fs::exists(In(DataFolderLock::FILE_NAME)));

    DataFolderLock second;
    EXPECT_EQ(second.Take(error), DataFolderLock::Outcome::Busy);
    EXPECT_EQ(error, "another game is running on data folder " + root);

    first.reset();
    EXPECT_EQ(second.Take(error), DataFolderLock::Outcome::Held) << error;
}

TEST_F(DataFolderLockTest, TakingTheFolderClearsTemporariesLeftByAKill) {
    std::ofstream(In("GameDatax1.txt")) << "{}";
    std::ofstream(In("GameDatax1.txt.tmp-4242-7")) << "{\"half";
    DataFolderLock lock;
    std::string error;
    ASSERT_EQ(lock.Take(error), DataFolderLock::Outcome::Held) << error;
    EXPECT_FALSE(fs::exists(In("GameDatax1.txt.tmp-4242-7")));
    EXPECT_EQ(FileSystem::ReadFile(In("GameDatax1.txt")), "{}");
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeIsUnusable) {
    std::ofstream(In("file")) << "not a folder";
    struct Case {
        std::string folder;
        const char* error;
    } cases[] = {
        {In("file"), "cannot create data folder "},
        {In("file/under"), "cannot create data folder "},
        {"/proc/carpark-data", "cannot "},
    };
    for (const Case& c : cases) {
        DataFolder::SetOverride(c.folder);
        DataFolderLock lock;
        std::string error;
        EXPECT_EQ(lock.Take(error), DataFolderLock::Outcome::Unusable) << c.folder;
        // rfind from position 0 can match nowhere but at the start, so the message has to begin
        // with the prefix. The /proc case settles for a shorter prefix than the other two.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.folder << ": " << error;
        EXPECT_NE(error.find(c.folder), std::string::npos) << error;
    }
    EXPECT_EQ(FileSystem::ReadFile(In("file")), "not a folder");
}

}  // namespace
}  // namespace engine
