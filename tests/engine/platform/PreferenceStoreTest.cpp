/*
 * Checks a store of integers by key that is kept as prefs.json in the current data folder. Every
 * test runs in the fixture's new folder, and Reload plays the part of a restart: what is read
 * after it has to come from the file, not from memory. Values are set, reloaded and read back, and
 * the file's text, its set-aside copy and the log show what happened on disk.
 */
#include "engine/platform/PreferenceStore.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/FileSystem.h"
#include "tests/engine/platform/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using PreferenceStoreTest = TempDataFolder;

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    EXPECT_EQ(PreferenceStore::GetInt("SoundToggle"), 0);
    // The fallback is only returned, not stored: HasKey is still false after asking with 7.
    EXPECT_EQ(PreferenceStore::GetInt("SoundToggle", 7), 7);
    EXPECT_FALSE(PreferenceStore::HasKey("SoundToggle"));
    EXPECT_FALSE(fs::exists(In("prefs.json"))) << "reading must not create the file";

    PreferenceStore::SetInt("SoundToggle", 1);
    PreferenceStore::SetInt("HapticToggle", -5);
    // A second write to a key replaces the first. The value 0 is chosen so that a stored zero can
    // be told from a missing key: with fallback 7 the answer must still be 0.
    PreferenceStore::SetInt("SoundToggle", 0);
    PreferenceStore::Reload();

    EXPECT_TRUE(PreferenceStore::HasKey("SoundToggle"));
    EXPECT_EQ(PreferenceStore::GetInt("SoundToggle", 7), 0);
    EXPECT_EQ(PreferenceStore::GetInt("HapticToggle"), -5);
    EXPECT_EQ(PreferenceStore::GetInt("Other", 3), 3);
    // The whole text is compared, so layout and key order count: HapticToggle comes first although
    // SoundToggle was set first.
    EXPECT_EQ(FileSystem::ReadFile(In("prefs.json")),
              "{\n  \"HapticToggle\": -5,\n  \"SoundToggle\": 0\n}\n");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PreferenceStoreTest, EscapedKeysSurviveARestart) {
    // The length 4 is given because a string built from the bare literal would stop at its zero
    // byte and lose the last character of the key.
    const std::string keys[] = {"quote\"d", "back\\slash", "new\nline", {"nul\0", 4}, "\x1f", ""};
    for (size_t i = 0; i < std::size(keys); ++i)
        PreferenceStore::SetInt(keys[i], int(i) + 10);
    PreferenceStore::Reload();
    // The stored values run from 10 to 15, so the fallback -1 cannot be mistaken for one of them.
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(PreferenceStore::GetInt(keys[i], -1), int(i) + 10) << i;
}

TEST_F(PreferenceStoreTest, DeleteAllForgetsEverythingForGood) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    // The first check shows that memory was emptied; the one after this reload shows that nothing
    // comes back from disk.
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(fs::exists(In("prefs.json")));
}

TEST_F(PreferenceStoreTest, FollowsTheDataFolder) {
    PreferenceStore::SetInt("a", 1);
    // No Reload follows the switch, so the store itself has to notice that the folder changed.
    // Back in the first folder the value is 1, not 2: each folder keeps its own.
    DataFolder::SetOverride(In("other"));
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    PreferenceStore::SetInt("a", 2);
    DataFolder::SetOverride(root);
    EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndReadsAsEmpty) {
    // Damaged covers more than broken syntax: 1.5 is valid JSON, but the store holds integers, so
    // that whole file is refused too.
    for (std::string_view damaged : {"", "{\"a\": 1", "{\"a\": 1.5}", "\xff\xfe garbage"}) {
        std::ofstream(In("prefs.json"), std::ios::binary) << damaged;
        // Cleared in each round, so that the message found below cannot be left over from the
        // round before.
        Log::Clear();
        PreferenceStore::Reload();

        EXPECT_FALSE(PreferenceStore::HasKey("a")) << damaged;
        EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
        // The copy must hold the same bytes as the damaged file, and each round's copy takes the
        // place of the previous one.
        EXPECT_EQ(FileSystem::ReadFile(In("prefs.json.damaged")), damaged);
        EXPECT_TRUE(Log::Contains("preferences file " + In("prefs.json") + " is damaged"));

        PreferenceStore::SetInt("a", 2);
        PreferenceStore::Reload();
        EXPECT_EQ(PreferenceStore::GetInt("a"), 2) << "a fresh file replaces the damaged one";
        EXPECT_EQ(FileSystem::ReadFile(In("prefs.json.damaged")), damaged);
    }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsLoggedAndNeverFatal) {
    // A folder with the file's name makes both reading and writing fail. The folder inside keeps
    // it from being empty, so a plain remove could not clear it out of the way either.
    fs::create_directories(In("prefs.json/inside"));
    EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
    EXPECT_TRUE(Log::Contains("cannot read " + In("prefs.json")));
    PreferenceStore::SetInt("a", 2);
    EXPECT_TRUE(Log::Contains("cannot write " + In("prefs.json")));
    EXPECT_EQ(PreferenceStore::GetInt("a"), 2) << "the value holds for this run";
    EXPECT_TRUE(fs::exists(In("prefs.json/inside")));
}

}  // namespace
}  // namespace engine
