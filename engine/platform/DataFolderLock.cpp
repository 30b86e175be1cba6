/*
 * Claims the data folder by locking a file in it without waiting, and gives it up on destruction.
 * fd_ is set only once the lock is taken, so it tells both a repeated Take and the destructor
 * whether there is one.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"

namespace engine {

DataFolderLock::~DataFolderLock() {
    // The game's last saves reach the disk before another game may take the folder.
    BackgroundWriter::Flush();
    if (fd_ >= 0)
        ::close(fd_);
}

DataFolderLock::Outcome DataFolderLock::Take(std::string& error) {
    if (fd_ >= 0)
        return Outcome::Held;
    if (!DataFolder::Prepare(error))
        return Outcome::Unusable;
    const std::string& folder = DataFolder::Path();
    const std::string path = folder + "/" + FILE_NAME;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot use data folder " + folder + ": cannot create " + path + ": " +
                std::strerror(errno);
        return Outcome::Unusable;
    }
    int taken;
    // Doesn't wait for another holder; only a call interrupted by a signal is tried again.
    do
        taken = ::flock(fd, LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        // Saved first, as close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "another game is running on data folder " + folder;
            return Outcome::Busy;
        }
        error = "cannot lock data folder " + folder + ": " + std::strerror(why);
        return Outcome::Unusable;
    }
    fd_ = fd;
    // Only under the lock: before that, a temporary could belong to another game's write still
    // under way.
    FileSystem::RemoveTemporaries(folder);
    return Outcome::Held;
}

}  // namespace engine
