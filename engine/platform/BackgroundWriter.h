#pragma once
// Atomic whole-file writes (FileSystem::WriteFileAtomic) done off the calling thread, so that a
// save never waits for the disk's syncs. Each thread that writes gets a writer thread of its own
// (a world's data folder is its thread's), holding one pending text per path: a newer write
// replaces an older one not yet begun. A write still pending when the thread ends is finished
// first.
#include <string>

namespace engine {

class BackgroundWriter {
public:
    // Off by default: Write writes at once on the caller's thread, so whoever reads the file next
    // sees it (tests, tools). The game's executable turns it on for the whole process. A build
    // without threads (the web's) always writes at once.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Writes `text` to `path` atomically, or hands it to this thread's writer. False only when a
    // write done at once failed; a background write that fails is logged by this thread's next
    // Write or Flush.
    static bool Write(const std::string& path, std::string text);
    // Waits until everything this thread handed over is written, and logs what failed not yet
    // logged by a Write. False when it logged a failure.
    static bool Flush();
};

}  // namespace engine
