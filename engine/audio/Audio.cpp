/*
 * Holds the one sound output of the process and the master volume over it. The output starts
 * silent, and opening a device or asking for silence replaces it through one helper. The volume is
 * stored beside the back end rather than in it, so it carries over each switch.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#ifdef CARPARK_OPENAL
#include "engine/audio/openal/OpenAlBackend.h"
#endif

namespace engine {

namespace {
struct Output {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
    std::atomic<float> volume = 1;
};
Output& TheOutput() {
    static Output output;
    return output;
}
void Use(std::unique_ptr<AudioBackend> backend) {
    // Replacing the pointer destroys the previous back end, so a reference from Audio::backend()
    // must not be kept across a switch. The new one is then told the current volume.
    Output& o = TheOutput();
    o.backend = std::move(backend);
    o.backend->SetMasterVolume(o.volume);
}
}  // namespace

uint32_t AudioBackend::NewVoiceId() {
    // One device for the process, whichever world's thread plays on it.
    static std::atomic<uint32_t> last{0};
    uint32_t id = ++last;
    // After 4294967295 the counter wraps to 0, and the second increment gives 1.
    return id != 0 ? id : ++last;  // 0 means no voice
}

void Audio::UseSilentBackend() {
    Use(std::make_unique<SilentBackend>());
}

bool Audio::TryOpenDevice() {
#ifdef CARPARK_OPENAL
    std::string error;
    if (auto device = OpenAlBackend::Open(error)) {
        Use(std::move(device));
        Log::Info("sound: OpenAL device opened");
        return true;
    }
    Use(std::make_unique<SilentBackend>());
    Log::Info("sound: no sound device (" + error + "); playing silently");
#else
    Use(std::make_unique<SilentBackend>());
    Log::Info("sound: built without a sound device back end; playing silently");
#endif
    return false;
}

AudioBackend& Audio::backend() {
    return *TheOutput().backend;
}

float AudioListener::volume() {
    return TheOutput().volume;
}

void AudioListener::SetVolume(float volume) {
    Output& o = TheOutput();
    // 1.5 becomes 1 and -0.2 becomes 0.
    o.volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN too goes to 0
    o.backend->SetMasterVolume(o.volume);
}

}  // namespace engine
