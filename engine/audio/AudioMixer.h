#pragma once
// The voices the world's sound sources play. A voice lasts its clip's length divided by its pitch
// in real (unscaled) time, so sound goes on while the game is paused; loops last until stopped.
// Once a frame, in the render step, the mixer moves voices on, ends the finished ones and hands
// volume and pitch changes of their sources to the back end.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioMixer final : public WorldService, public FrameSystem {
public:
    struct Voice {
        Handle source;
        std::shared_ptr<const AudioClip> clip;
        float volumeScale;  // a one-shot's scale; 1 for the source's own clip
        float volume;       // the source's volume times the scale
        float pitch;
        bool loop;
        bool oneShot;
        bool fresh;       // started this frame: moves on from the next
        double position;  // seconds into the clip
        uint32_t device;  // the back end's voice
    };

    explicit AudioMixer(World& world);
    ~AudioMixer() override;

    // Playing voices, in start order.
    const std::vector<Voice>& voices() const { return voices_; }
    // What the listener hears of the voice: its volume times the master volume.
    static float EffectiveVolume(const Voice& v);

    void Start(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
               bool oneShot);
    // Stops the source's own clip, or with `oneShotsToo` everything it plays.
    void Stop(const AudioSource& source, bool oneShotsToo);
    bool IsPlaying(const AudioSource& source) const;
    void Step() override;

private:
    void End(Voice& v);
    // Moves a voice that goes on to slot n of the compacted list.
    void Keep(Voice& v, size_t& n);

    World& world_;
    std::vector<Voice> voices_;
};

}  // namespace engine
