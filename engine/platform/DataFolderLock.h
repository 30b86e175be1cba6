#pragma once
// One game per data folder: two games writing the same save would each replace the other's
// progress. The lock is an flock on a file in the folder, held while this object lives and let
// go by the system when the process ends, however it ends.
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "carpark.lock";
    enum class Outcome { Held, Busy, Unusable };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // Finishes this thread's background writes (BackgroundWriter::Flush) before letting go.
    ~DataFolderLock();

    // Creates the data folder and takes its lock. Held: ours, and the temporaries that cut-short
    // writes left there are removed. Busy: another game holds it. Unusable: the folder cannot be
    // made or written. Busy and Unusable set `error`.
    Outcome Take(std::string& error);

private:
    int fd_ = -1;
};

}  // namespace engine
