#pragma once
// The sound output of the run, chosen by the platform: silent unless a device was opened. Headless
// runs never open one.
#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    static void UseSilentBackend();
    // Opens the default sound device (OpenAL, when built with it). On failure the output stays
    // silent and one line says so; returns whether a device plays.
    static bool TryOpenDevice();
    static AudioBackend& backend();
};

// The master volume over everything the game plays: 1 full, 0 silent.
class AudioListener {
public:
    static float volume();
    // Clamped to [0, 1].
    static void SetVolume(float volume);
};

}  // namespace engine
