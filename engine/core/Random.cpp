/*
 * Draws numbers from a stream chosen on each call: the current world's, or the thread's own when
 * no world is current. Seeding goes through the same choice.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {
namespace {
// Seeded before the thread's worlds are made, as the game seeds from its options.
thread_local RandomStream t_threadStream;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RandomStream& Stream() {
    World* world = World::CurrentOrNull();
    return world ? world->random() : t_threadStream;
}
}  // namespace

// SplitMix advances seed by reference, so the two words differ and cannot both be zero, a state
// from which Next would yield nothing but zeros.
void RandomStream::Seed(uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

uint64_t RandomStream::Next() {
    uint64_t s0 = state_[0], s1 = state_[1];
    uint64_t r = s0 + s1;
    s1 ^= s0;
    state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    state_[1] = (s1 << 37) | (s1 >> 27);
    return r;
}

void Random::InitState(uint64_t seed) {
    Stream().Seed(seed);
}

RandomStream Random::StartOfNewWorld() {
    return t_threadStream;
}

int Random::Range(int a, int b) {
    if (b <= a)
        return a;
    // Widened to 64 bits, as b - a can overflow int. Range(-2, 3) has span 5 and gives -2 to 2.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(Stream().Next() % span));
}

float Random::value() {
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come out.
    return float(Stream().Next() % 16777217ull) / 16777216.0f;
}

float Random::Range(float a, float b) {
    float v = value();
    // Returns b itself at the top, as a + (b - a) may round to another value.
    return v >= 1.0f ? b : a + (b - a) * v;
}

}  // namespace engine
