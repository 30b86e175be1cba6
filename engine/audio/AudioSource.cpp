/*
 * Holds no playing state of its own: each call goes to the current world's mixer, which finds this
 * source's voices by its handle. Enabling may start the clip, and disabling ends every voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

namespace {
AudioMixer& Mixer() {
    return World::Current().Service<AudioMixer>();
}
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip)
        return;
    Mixer().Stop(*this, false);
    Mixer().Start(*this, clip.shared(), 1, false);
}

void AudioSource::Stop() {
    Mixer().Stop(*this, true);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot)
        return;
    // A negative or NaN scale becomes 0, so the voice still starts, but silent.
    Mixer().Start(*this, oneShot.shared(), volumeScale > 0 ? volumeScale : 0, true);
}

bool AudioSource::isPlaying() const {
    return Mixer().IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
