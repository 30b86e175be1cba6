/*
 * Keeps one list of playing voices and mirrors it to the back end. Start appends a voice, while
 * Stop and Step drop voices by compacting the list in place, which preserves start order. The
 * position counted here, not the device, decides when a voice ends, so a voice that got device 0
 * still runs its full length and counts as playing.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioMixer::AudioMixer(World& world) : world_(world) {
    world_.AddFrameSystem(FramePhase::Render, this);
}

AudioMixer::~AudioMixer() {
    for (Voice& v : voices_)
        End(v);
    world_.RemoveFrameSystem(FramePhase::Render, this);
}

float AudioMixer::EffectiveVolume(const Voice& v) {
    return v.volume * AudioListener::volume();
}

void AudioMixer::Start(const AudioSource& source, std::shared_ptr<const AudioClip> clip,
                       float volumeScale, bool oneShot) {
    float volume = source.volume * volumeScale;
    bool loop = !oneShot && source.loop;
    // Must come before the push below, which moves `clip` away.
    uint32_t device = Audio::backend().Start(*clip, volume, source.pitch, loop);
    voices_.push_back({source.handle(), std::move(clip), volumeScale, volume, source.pitch, loop,
                       oneShot, true, 0.0, device});
}

void AudioMixer::End(Voice& v) {
    if (v.device)
        Audio::backend().Stop(v.device);
    v.device = 0;
}

void AudioMixer::Keep(Voice& v, size_t& n) {
    // Until a voice is dropped, n is the voice's own slot and nothing needs moving. After that n
    // trails the voice being read, so a write lands only on a slot already visited.
    if (&voices_[n] != &v)
        voices_[n] = std::move(v);
    ++n;
}

void AudioMixer::Stop(const AudioSource& source, bool oneShotsToo) {
    size_t n = 0;
    for (Voice& v : voices_) {
        if (v.source == source.handle() && (oneShotsToo || !v.oneShot))
            End(v);
        else
            Keep(v, n);
    }
    voices_.resize(n);
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == source.handle())
            return true;
    return false;
}

void AudioMixer::Step() {
    double dt = world_.clock().unscaledDeltaTime();
    AudioBackend& backend = Audio::backend();
    size_t n = 0;
    for (Voice& v : voices_) {
        // Voices hold a handle, not a pointer, so a source destroyed while playing shows up here
        // as null and its voice ends.
        auto* source = static_cast<AudioSource*>(ObjectTable::Get(v.source));
        bool ended = !source;
        if (source) {
            float volume = source->volume * v.volumeScale;
            bool loop = !v.oneShot && source->loop;
            if (volume != v.volume || source->pitch != v.pitch || loop != v.loop) {
                v.volume = volume;
                v.pitch = source->pitch;
                v.loop = loop;
                if (v.device)
                    backend.Update(v.device, v.volume, v.pitch, v.loop);
            }
            // At pitch 2 a frame of 0.016 s adds 0.032 s, so a 1 s clip ends after half a second.
            if (!v.fresh)
                v.position += dt * std::fabs(v.pitch);
            v.fresh = false;
            double length = v.clip->length();
            if (length <= 0)
                ended = true;
            else if (v.loop)
                v.position = std::fmod(v.position, length);
            else
                ended = v.position >= length;
        }
        if (ended)
            End(v);
        else
            Keep(v, n);
    }
    voices_.resize(n);
}

}  // namespace engine
