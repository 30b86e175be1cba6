#include "engine/platform/PreferenceStore.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FlatIntJson.h"

namespace engine {
namespace {
constexpr std::string_view FILE_NAME = "prefs.json";
constexpr std::string_view DAMAGED_FILE_NAME = "prefs.json.damaged";

// The values belong to the folder they were read from; a new folder means a new read.
// The data folder's values, per thread like the folder itself.
thread_local std::optional<IntMap> g_values;
thread_local std::string g_folder;

IntMap LoadFrom(const std::string& path) {
    std::optional<std::string> text = FileSystem::ReadFile(path);
    if (!text)
        return {};  // missing is a first run; unreadable has been logged
    FlatIntJsonResult parsed = FlatIntJson::Parse(*text);
    if (parsed.values)
        return std::move(*parsed.values);
    const std::string copy = *DataFolder::Join(DAMAGED_FILE_NAME);
    const bool kept = FileSystem::CopyFile(path, copy);
    Log::Error("preferences file " + path + " is damaged (" + parsed.error + "); " +
               (kept ? "kept a copy as " + copy : "could not keep a copy") +
               "; starting with empty preferences");
    return {};
}

std::string FilePath() {
    return *DataFolder::Join(FILE_NAME);
}

IntMap& Values() {
    const std::string& folder = DataFolder::Path();
    if (!g_values || folder != g_folder) {
        g_folder = folder;
        g_values = LoadFrom(FilePath());
    }
    return *g_values;
}
}  // namespace

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    const IntMap& values = Values();
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    IntMap& values = Values();
    values.insert_or_assign(std::string(key), value);
    // A failed save is logged by the write; the value still holds for this run.
    FileSystem::WriteFileAtomic(FilePath(), FlatIntJson::Format(values));
}

bool PreferenceStore::HasKey(std::string_view key) {
    return Values().contains(key);
}

void PreferenceStore::DeleteAll() {
    Values().clear();
    FileSystem::RemoveFile(FilePath());
}

void PreferenceStore::Reload() {
    g_values.reset();
}

}  // namespace engine
