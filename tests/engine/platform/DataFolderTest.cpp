/*
 * Pins down how the data folder's path is chosen and how file names are joined to it. The path
 * comes from an override or from XDG_DATA_HOME and HOME, and Path creates the folder it returns.
 * Join gives nullopt and a log line for names with path separators, dot folders or a NUL byte.
 */
#include "engine/platform/DataFolder.h"

#include <filesystem>
#include <optional>

#include "tests/engine/platform/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using DataFolderTest = TempDataFolder;

TEST_F(DataFolderTest, OverrideIsCreatedWithItsParentsOnFirstUse) {
    const std::string nested = In("a/b/carpark");
    DataFolder::SetOverride(nested + "/");
    // Has to come before the Path call, which is what creates the folder; SetOverride alone leaves
    // the disk untouched.
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_EQ(DataFolder::Path(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(DataFolder::Join("prefs.json"), nested + "/prefs.json");
}

TEST_F(DataFolderTest, JoinTakesOnlyPlainFileNames) {
    for (std::string_view name : {"prefs.json", "GameDatax1.txt", ".hidden", "a..b", "with space"})
        EXPECT_EQ(DataFolder::Join(name), root + "/" + std::string(name)) << name;
    EXPECT_TRUE(Log::Lines().empty());

    // The last name carries its length, 3, so the view covers a, NUL and b. As a bare literal it
    // would end at the NUL and be the plain name "a".
    const std::string_view bad[] = {
        "",     ".",        "..", "../prefs.json", "sub/prefs.json", "/etc/passwd", "prefs.json/",
        "a\\b", {"a\0b", 3}};
    for (std::string_view name : bad) {
        Log::Clear();
        EXPECT_EQ(DataFolder::Join(name), std::nullopt) << name;
        EXPECT_TRUE(Log::Contains("not a plain file name")) << name;
    }
}

// Sets an environment variable for one scope; nullptr unsets it.
class ScopedEnv {
public:
    // The old value is copied before Set runs, because setenv may invalidate the pointer getenv
    // returned. The variable's name is kept as a pointer, so it must outlive this object.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name))
            saved = old;
        Set(value);
    }
    ~ScopedEnv() { Set(saved ? saved->c_str() : nullptr); }

private:
    void Set(const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    std::optional<std::string> saved;
};

TEST_F(DataFolderTest, DefaultFollowsXdgThenHome) {
    const std::string homeData = root + "/home/.local/share/carpark";
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {root + "/xdg", root + "/xdg/carpark"},
        {std::nullopt, homeData},
        {"", homeData},
        {"relative/xdg", homeData},  // XDG says to ignore relative paths
    };
    // Both variables get their old values back at the end of each pass, so no case sees what the
    // one before it set.
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv home("HOME", (root + "/home").c_str());
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
        DataFolder::SetOverride("");
        EXPECT_EQ(DataFolder::Path(), expected) << xdg.value_or("unset");
        EXPECT_TRUE(fs::is_directory(expected));
    }
}

}  // namespace
}  // namespace engine
