#pragma once
// Plays sound clips: its own clip (Play, looping or not) and any number of overlapping one-shots.
// Volume, pitch and loop changes reach the playing voices at the end of the frame.

#include "engine/audio/AudioClips.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Play the clip whenever the source is enabled.
    bool playOnAwake = true;

    // Starts the clip from its beginning, cutting the clip this source was playing (not its
    // one-shots). Nothing plays without a clip or while the source is disabled.
    void Play();
    // Ends everything the source plays, one-shots too.
    void Stop();
    // Plays `clip` once at volume times `volumeScale`, over whatever the source already plays.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    // True while any voice of the source plays.
    bool isPlaying() const;

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
