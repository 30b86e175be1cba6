#pragma once
// Sound through OpenAL: one buffer per clip, a fixed set of sources shared by the voices.
#include <alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    // The default device, or null with `error` set when none opens.
    static std::unique_ptr<OpenAlBackend> Open(std::string& error);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    uint32_t Start(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Update(uint32_t voice, float volume, float pitch, bool loop) override;
    void Stop(uint32_t voice) override;
    void SetMasterVolume(float volume) override;

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context);
    unsigned BufferFor(const AudioClip& clip);
    // A source no voice holds, or 0 when all are taken.
    unsigned FreeSource();

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<uint32_t, unsigned> buffers_;  // by clip id
    std::vector<unsigned> sources_;
    std::unordered_map<uint32_t, unsigned> voices_;  // voice id to source
};

}  // namespace engine
