#pragma once
// A loaded sound: 16-bit PCM samples, interleaved when stereo.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    // Unique for the run, so back ends can key their device buffers by it.
    uint32_t id = 0;

    size_t frames() const { return samples.size() / size_t(channels); }
    // Seconds at pitch 1.
    double length() const { return double(frames()) / sampleRate; }
};

}  // namespace engine
