#pragma once
// What a sound output does: start, change and stop voices, and set the master volume. The mixer
// keeps the bookkeeping (which voices play, for how long), so every back end behaves the same to
// the game.
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // A new voice playing `clip` from its start; 0 when the output cannot take one more.
    virtual uint32_t Start(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    // Unknown voices (ended, or started by another back end) are ignored.
    virtual void Update(uint32_t voice, float volume, float pitch, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void SetMasterVolume(float volume) = 0;

protected:
    // Voice ids are unique over all back ends of the run, so a switch of back end never mixes them.
    static uint32_t NewVoiceId();
};

// No device: voices exist only in the mixer's bookkeeping.
class SilentBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    uint32_t Start(const AudioClip&, float, float, bool) override { return NewVoiceId(); }
    void Update(uint32_t, float, float, bool) override {}
    void Stop(uint32_t) override {}
    void SetMasterVolume(float) override {}
};

}  // namespace engine
