/*
 * Loads WAV sounds by name and shares each one through a process-wide cache. A lookup that misses
 * the cache checks the name, reads and decodes the file, and stores the result, null included.
 * AudioClipRef pairs a name with the clip it led to.
 */
#include "engine/audio/AudioClips.h"

#include <map>
#include <mutex>

#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

// The build synthesizes the sounds into its own folder; without it they are looked for with the
// assets.
#ifdef CARPARK_SOUND_DIR
constexpr const char* DEFAULT_FOLDER = CARPARK_SOUND_DIR;
#else
constexpr const char* DEFAULT_FOLDER = "assets/sounds";
#endif

struct Cache {
    std::string folder = DEFAULT_FOLDER;
    // Misses are kept as null, so a missing name is reported once.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    uint32_t lastId = 0;
    std::mutex lock;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The name as a log line can show it: control characters as \xNN.
std::string Printable(const std::string& name) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    // A newline becomes \x0a. The cast keeps bytes from 0x80 up out of the control range where
    // char is signed, so UTF-8 text passes unchanged.
    for (char c : name)
        if (uint8_t(c) < 0x20 || c == 0x7f)
            out += std::string("\\x") + HEX[uint8_t(c) >> 4] + HEX[uint8_t(c) & 15];
        else
            out += c;
    return out;
}

// Called by Load with the cache locked. A refused name, an unreadable file and a decoding error
// each log one line and give null.
std::shared_ptr<const AudioClip> Read(Cache& cache, const std::string& name) {
    if (!AudioClips::IsPlainName(name)) {
        Log::Warning("sound name '" + Printable(name) +
                     "' is not a plain file name; nothing plays");
        return nullptr;
    }
    std::string path = cache.folder + "/" + name + ".wav";
    std::optional<std::string> bytes = FileSystem::ReadFile(path);
    if (!bytes) {
        Log::Warning("no sound clip '" + name + "' (" + path + "); nothing plays");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    std::string error;
    if (!ReadWav(*bytes, *clip, error)) {
        Log::Error("sound clip '" + name + "' (" + path + "): " + error + "; nothing plays");
        return nullptr;
    }
    clip->name = name;
    // Only a decoded clip takes an id, so the first one gets 1.
    clip->id = ++cache.lastId;
    return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Load(std::string_view name) {
    Cache& cache = TheCache();
    // Held through the file read as well, so two threads asking for the same new name read it
    // once; the second finds the first one's entry.
    std::lock_guard<std::mutex> hold(cache.lock);  // worlds on several threads share the clips
    auto it = cache.clips.find(name);
    if (it != cache.clips.end())
        return it->second;
    std::string key(name);
    auto clip = Read(cache, key);
    // A null result is stored too, so a file added later is not found until SetFolder empties the
    // cache.
    cache.clips.emplace(std::move(key), clip);
    return clip;
}

// Keeps the path that Read builds directly inside the sound folder: no separators, drive colons or
// parent steps. Two dots in a row are refused anywhere, so "a..b" fails while "door.open" passes.
bool AudioClips::IsPlainName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || uint8_t(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

void AudioClips::SetFolder(std::string folder) {
    Cache& cache = TheCache();
    cache.folder = folder.empty() ? std::string(DEFAULT_FOLDER) : std::move(folder);
    // Names cached from the old folder, misses included, are looked up afresh. Clips still
    // referenced elsewhere stay alive, and lastId keeps counting, so a reloaded sound gets a new
    // id.
    cache.clips.clear();
}

const std::string& AudioClips::folder() {
    return TheCache().folder;
}

AudioClipRef::AudioClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    path_ = clip_ ? clip_->name : std::string();
}

bool AudioClipRef::Bind(const std::string& name) {
    // The name is kept even when loading fails, so the reference still tells which sound was asked
    // for.
    path_ = name;
    clip_ = AudioClips::Load(name);
    return clip_ != nullptr;
}

}  // namespace engine
