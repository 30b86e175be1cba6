#pragma once
// Seedable random numbers with the usual game ranges, drawn from the current world's stream.
#include <cstdint>

namespace engine {

// xoroshiro128+: one world's stream of numbers.
class RandomStream {
public:
    void Seed(uint64_t seed);
    uint64_t Next();

private:
    uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

class Random {
public:
    // Seeds the current world's stream; with no world current, the stream that worlds made
    // afterwards on this thread start from.
    static void InitState(uint64_t seed);
    // An integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    // A float in [a, b], both ends included.
    static float Range(float a, float b);
    // A float in [0, 1], both ends included.
    static float value();

    // What a new world's stream starts as on this thread.
    static RandomStream StartOfNewWorld();
};

}  // namespace engine
