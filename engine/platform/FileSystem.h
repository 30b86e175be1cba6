#pragma once
// Whole-file reads and crash-safe writes. Failures are logged; none throws.
#include <optional>
#include <string>
#include <string_view>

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
    // Writes a temporary beside path (path + TEMPORARY_MARK + process id + "-" + a count), syncs
    // it and renames it over path, so a reader sees the old content or the new, never a mix. On
    // failure the old file is left as it was.
    static bool WriteFileAtomic(const std::string& path, const std::string& text);
    // The same, quiet: `error` says why it failed. Safe on any thread; the change listener is
    // called on the writing thread.
    static bool WriteFileAtomic(const std::string& path, const std::string& text,
                                std::string& error);
    static constexpr const char* TEMPORARY_MARK = ".tmp-";
    // A name WriteFileAtomic gives its temporaries.
    static bool IsTemporaryName(std::string_view name);
    // Removes the temporaries that writes cut short (a crash, a kill) left in `folder`. Only for
    // a folder no one else writes meanwhile: the data folder, under its lock.
    static void RemoveTemporaries(const std::string& folder);
    static bool CopyFile(const std::string& from, const std::string& to);
    // True when no file is left at path (a missing file counts).
    static bool RemoveFile(const std::string& path);
    // Called with the file's path after each successful write or removal (null: none). The web
    // build writes the file and its folder back to IndexedDB from here.
    static void SetChangeListener(void (*listener)(const char* path));
};

}  // namespace engine
