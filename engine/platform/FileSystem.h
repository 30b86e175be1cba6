#pragma once
// Whole-file reads and crash-safe writes. Failures are logged; none throws.
#include <optional>
#include <string>

namespace engine {

class FileSystem {
public:
    // nullopt when the file is missing (silently) or cannot be read (logged).
    static std::optional<std::string> ReadFile(const std::string& path);
    // The same, quiet: `error` says why a file that is there could not be read (empty when it is
    // missing).
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
    // True for an existing regular file.
    static bool FileExists(const std::string& path);
    // True when anything at all is at path: a file, a folder, a link (even a broken one).
    static bool PathExists(const std::string& path);
    // Writes path + ".tmp", syncs it and renames it over path, so a reader sees the old
    // content or the new, never a mix. On failure the old file is left as it was.
    static bool WriteFileAtomic(const std::string& path, const std::string& text);
    static bool CopyFile(const std::string& from, const std::string& to);
    // True when no file is left at path (a missing file counts).
    static bool RemoveFile(const std::string& path);
    // Called after each successful write or removal (null: none). The web build writes its
    // folder back to IndexedDB from here.
    static void SetChangeListener(void (*listener)());
};

}  // namespace engine
