/*
 * Plays voices on OpenAL sources. Start finds or uploads the clip's buffer, takes a source that no
 * voice holds and maps a new voice id to it; Update and Stop go through that map and ignore ids
 * they don't find. Buffers and sources are kept for reuse until the destructor. A 0 stands for
 * failure at each stage: no buffer, no source, no voice.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <al.h>

#include <algorithm>
#include <cstdio>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

constexpr size_t MAX_SOURCES = 32;

// ALSA writes its complaints about a missing sound card straight to stderr; the caller logs one
// line of its own instead.
class QuietStderr {
public:
#ifndef __EMSCRIPTEN__
    // Flushes first so that text still buffered reaches the real stderr. The redirect works on
    // descriptor 2, so it silences the whole process while this object lives.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            dup2(null, 2);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0)
            return;
        dup2(saved_, 2);
        close(saved_);
    }

private:
    int saved_ = -1;
#endif
};

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
    ALCdevice* device = nullptr;
    {
        // The inner block ends right after the device is opened, so stderr is back before anything
        // else runs.
        [[maybe_unused]] QuietStderr quiet;  // empty on the web, which has no ALSA
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        error = "OpenAL opened no device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // A context may exist yet fail to become current, so it is destroyed here, and before its
        // device.
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        error = "OpenAL made no context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {}

// Order matters: OpenAL refuses to delete a buffer still attached to a source, so the sources go
// first. The context is then released as current before it is destroyed, and the device closes
// last.
OpenAlBackend::~OpenAlBackend() {
    for (unsigned s : sources_)
        alSourceStop(s);
    if (!sources_.empty())
        alDeleteSources(ALsizei(sources_.size()), sources_.data());
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.id);
    if (it != buffers_.end())
        return it->second;
    ALuint buffer = 0;
    // Clears any older error, so the check below sees only the calls in between.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        // A failed upload is not remembered, so the next Start of the clip tries again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.id, buffer);
    return buffer;
}

// Reuses an idle source before making a new one. A source counts as held until Stop removes its
// voice, even if its sound has already run out, so callers must stop finished voices too.
unsigned OpenAlBackend::FreeSource() {
    for (unsigned s : sources_) {
        bool held = std::any_of(voices_.begin(), voices_.end(),
                                [s](const auto& v) { return v.second == s; });
        if (!held)
            return s;
    }
    if (sources_.size() >= MAX_SOURCES)
        return 0;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    sources_.push_back(s);
    return s;
}

uint32_t OpenAlBackend::Start(const AudioClip& clip, float volume, float pitch, bool loop) {
    unsigned buffer = BufferFor(clip);
    unsigned source = buffer ? FreeSource() : 0;
    if (!source)
        return 0;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcef(source, AL_GAIN, volume);
    // OpenAL accepts only a pitch above zero, so 0 or a negative pitch plays at 0.01.
    alSourcef(source, AL_PITCH, std::max(pitch, 0.01f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    uint32_t voice = NewVoiceId();
    voices_.emplace(voice, source);
    return voice;
}

void OpenAlBackend::Update(uint32_t voice, float volume, float pitch, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    alSourcef(it->second, AL_GAIN, volume);
    alSourcef(it->second, AL_PITCH, std::max(pitch, 0.01f));
    alSourcei(it->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Stop(uint32_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    alSourceStop(it->second);
    // Detaches the buffer, so the idle source no longer refers to it.
    alSourcei(it->second, AL_BUFFER, 0);
    voices_.erase(it);
}

void OpenAlBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, volume);
}

}  // namespace engine
