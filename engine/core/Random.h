#pragma once
// Seedable random numbers with the usual game ranges.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // An integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    // A float in [a, b], both ends included.
    static float Range(float a, float b);
    // A float in [0, 1], both ends included.
    static float value();

private:
    static uint64_t Next();
};

}  // namespace engine
