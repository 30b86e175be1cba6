/*
 * Reads, writes, copies and removes whole files through POSIX calls, reporting failures as text or
 * to the log. A write goes to a temporary beside the target, is synced and then renamed over it,
 * so the target holds either the old text or the new. Completed writes and removals are passed to
 * the change listener, if one is set.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

#ifndef __EMSCRIPTEN__
// \"save.json\" gives \".\", \"/save.json\" gives \"/\" and \"/a/b\" gives \"/a\".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
#endif

// A single write may take only part of the text, so it goes on from where the last one stopped.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Makes the rename itself durable. The web's file system has nothing to sync: its folder goes to
// IndexedDB through the change listener.
void SyncFolder([[maybe_unused]] const std::string& path) {
#ifndef __EMSCRIPTEN__
    const std::string folder = FolderOf(path);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        Log::Warning(Describe("cannot sync folder", folder, errno) + " (the file was written)");
    if (fd >= 0)
        ::close(fd);
#endif
}

void (*g_changeListener)(const char* path) = nullptr;

void Changed(const std::string& path) {
    if (g_changeListener)
        g_changeListener(path.c_str());
}

}  // namespace

// Logs real failures but stays silent about a missing file, for which the other overload leaves
// the error empty.
std::optional<std::string> FileSystem::ReadFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = ReadFile(path, error);
    if (!text && !error.empty())
        Log::Error(error);
    return text;
}

// With nullopt, an empty `error` means that the file doesn't exist; anything else fills it.
std::optional<std::string> FileSystem::ReadFile(const std::string& path, std::string& error) {
    error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            error = Describe("cannot read", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    // Checks the opened file itself rather than its path; a folder can be opened for reading too
    // and is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path + ": not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Describe("cannot read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return text;
}

// Follows symbolic links and wants a regular file, while PathExists looks at the link itself: a
// dangling link exists only for the latter.
bool FileSystem::FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileSystem::PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool FileSystem::WriteFileAtomic(const std::string& path, const std::string& text) {
    std::string error;
    const bool written = WriteFileAtomic(path, text, error);
    if (!written)
        Log::Error(error);
    return written;
}

bool FileSystem::WriteFileAtomic(const std::string& path, const std::string& text,
                                 std::string& error) {
    // A name of this write's own: two writers of one path never write through, remove or move
    // each other's temporary. O_EXCL keeps us from writing through anything else that sits there.
    static std::atomic<unsigned long long> writes{0};  // worlds on several threads write too
    // In the target's own folder, because rename can't cross file systems. The third write of
    // process 42 ends in \"42-3\" after the mark.
    const std::string temp =
        path + TEMPORARY_MARK + std::to_string(::getpid()) + "-" + std::to_string(++writes);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("cannot write", path, errno) + " (creating " + temp + ")";
        return false;
    }
    // Names the first step that failed; null means that all is well so far. The text is synced
    // before the rename, so the new name never points to data not yet on the disk.
    const char* step = nullptr;
    if (!WriteAll(fd, text))
        step = "writing";
    else if (::fsync(fd) != 0)
        step = "syncing";
    // Kept because close and unlink may change errno; it means something only when a step has
    // failed.
    int failure = errno;
    if (::close(fd) != 0 && step == nullptr) {
        step = "closing";
        failure = errno;
    }
    // Replaces the old file in one step, so a reader opening the path finds one complete version
    // or the other.
    if (step == nullptr && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "replacing the old file with";
        failure = errno;
    }
    if (step != nullptr) {
        ::unlink(temp.c_str());
        error = Describe("cannot write", path, failure) + " (" + step + " " + temp +
                "); the old file is unchanged";
        return false;
    }
    SyncFolder(path);
    Changed(path);
    return true;
}

bool FileSystem::IsTemporaryName(std::string_view name) {
    // file + TEMPORARY_MARK + pid + "-" + count
    const size_t mark = name.rfind(TEMPORARY_MARK);
    // A mark at the very start has no file name before it.
    if (mark == std::string_view::npos || mark == 0)
        return false;
    std::string_view rest = name.substr(mark + std::strlen(TEMPORARY_MARK));
    const size_t dash = rest.find('-');
    auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Both parts must be digits alone: \"42-3\" matches, while \"42-\", \"42-3x\" and \"1-2-3\"
    // don't, so files that merely resemble a temporary are kept.
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

void FileSystem::RemoveTemporaries(const std::string& folder) {
    std::error_code error;
    // A folder that can't be opened sets `error` and gives an empty loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (IsTemporaryName(name) && entry.is_regular_file(error))
            RemoveFile(entry.path().string());
    }
}

// Holds the whole file in memory, and replaces the target as any other write does.
bool FileSystem::CopyFile(const std::string& from, const std::string& to) {
    std::optional<std::string> text = ReadFile(from);
    if (!text) {
        Log::Error("cannot copy " + from + " to " + to + ": source unreadable or missing");
        return false;
    }
    return WriteFileAtomic(to, *text);
}

bool FileSystem::RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        Changed(path);
        return true;
    }
    // A file already gone counts as removed, but the listener isn't told, as nothing changed.
    if (errno == ENOENT)
        return true;
    Log::Error(Describe("cannot remove", path, errno));
    return false;
}

void FileSystem::SetChangeListener(void (*listener)(const char* path)) {
    g_changeListener = listener;
}

}  // namespace engine
