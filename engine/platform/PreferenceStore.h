#pragma once
// Integer preferences by key, kept in "prefs.json" in the data folder across runs.
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Saves the whole file at once, atomically.
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();
    // Forgets what is in memory; the next call reads the file again, as after a restart.
    static void Reload();
};

}  // namespace engine
