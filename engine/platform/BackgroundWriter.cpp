/*
 * Moves whole-file writes onto one writer thread per calling thread, or does them on the spot when
 * disabled or on the web. Hand fills a slot per path and wakes Run, which takes slots from the
 * front and writes them with the mutex released. Failures gather in errors_ until the owning
 * thread collects them in Write or Flush, so they are logged there.
 */
#include "engine/platform/BackgroundWriter.h"

#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace engine {
namespace {

std::atomic<bool> g_enabled{false};

#ifndef __EMSCRIPTEN__
// One thread's writer: a slot per path, filled by its owner and emptied by the writing thread.
class Writer {
public:
    ~Writer() {
        {
            // Set under the lock, so Run can't check the flag, miss the change and then sleep
            // through the notify.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
        // The thread is ending: its log may be gone already, so what failed goes to stderr.
        for (const std::string& error : errors_)
            std::fprintf(stderr, "error: %s\n", error.c_str());
    }

    void Hand(const std::string& path, std::string text) {
        {
            std::lock_guard lock(mutex_);
            Slot* slot = nullptr;
            for (Slot& pending : pending_)
                if (pending.path == path)
                    slot = &pending;
            // A path already waiting keeps its place and only gets new text: handing over A, B and
            // A again writes the newer A, then B. A path being written has left pending_, so it
            // gets a new slot and is written again afterwards.
            if (slot == nullptr)
                slot = &pending_.emplace_back(Slot{path, {}});
            slot->text = std::move(text);
            // The thread starts with the first text handed over; Run then waits for the mutex held
            // here.
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

    // Waits for the writer to be idle with nothing pending; returns and clears what failed.
    std::vector<std::string> Drain() {
        std::unique_lock lock(mutex_);
        // An empty queue isn't enough, as the last job leaves it before its write begins.
        idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
        return std::exchange(errors_, {});
    }

    std::vector<std::string> TakeErrors() {
        std::lock_guard lock(mutex_);
        return std::exchange(errors_, {});
    }

private:
    struct Slot {
        std::string path;
        std::string text;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            // Reached with nothing pending only when stopping, so everything handed over is
            // written before the thread ends.
            if (pending_.empty())
                return;
            // Moved out because Hand may change pending_ while the lock is released for the write.
            Slot job = std::move(pending_.front());
            pending_.erase(pending_.begin());
            busy_ = true;
            lock.unlock();
            std::string error;
            const bool written = FileSystem::WriteFileAtomic(job.path, job.text, error);
            lock.lock();
            busy_ = false;
            if (!written)
                errors_.push_back(std::move(error));
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // something pending, or stopping
    std::condition_variable idle_;  // a write finished
    std::vector<Slot> pending_;
    std::vector<std::string> errors_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

thread_local Writer t_writer;

bool LogFailures(const std::vector<std::string>& errors) {
    for (const std::string& error : errors)
        Log::Error(error);
    return errors.empty();
}
#endif

}  // namespace

void BackgroundWriter::SetEnabled(bool enabled) {
    g_enabled = enabled;
}

bool BackgroundWriter::Enabled() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return g_enabled;
#endif
}

bool BackgroundWriter::Write(const std::string& path, std::string text) {
#ifndef __EMSCRIPTEN__
    if (Enabled()) {
        LogFailures(t_writer.TakeErrors());
        t_writer.Hand(path, std::move(text));
        return true;
    }
#endif
    return FileSystem::WriteFileAtomic(path, text);
}

bool BackgroundWriter::Flush() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return LogFailures(t_writer.Drain());
#endif
}

}  // namespace engine
