#pragma once
// The building blocks of the synthesized sounds: seeded noise, oscillators, filters, envelopes.
#include <cstdint>

namespace soundgen {

constexpr double PI = 3.14159265358979323846;

// White noise in [-1, 1). Its own generator, so the same seed gives the same sounds everywhere.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 1) {}
    double Next();

private:
    uint64_t state_;
};

enum class Wave { Sine, Saw, Square };

// A phase accumulator; saw and square are band-limited (PolyBLEP) so high tones do not alias.
class Oscillator {
public:
    Oscillator(Wave wave, int rate, double phase = 0) : wave_(wave), rate_(rate), phase_(phase) {}
    // The next sample at `freq` Hz.
    double Next(double freq);

private:
    Wave wave_;
    int rate_;
    double phase_;
};

// A two-pole filter (the usual cookbook forms), one sample in, one out.
class Biquad {
public:
    static Biquad LowPass(double freq, double q, int rate);
    static Biquad HighPass(double freq, double q, int rate);
    // Peak gain 1 at `freq`.
    static Biquad BandPass(double freq, double q, int rate);
    double Process(double x);

private:
    struct Shape;  // cos w and alpha of a centre frequency and Q
    Biquad(const Shape& s, double b0, double b1, double b2);

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes over time t in seconds.
// 0 before `start`, then rising over `attack` and falling by e every `tau`.
double Strike(double t, double start, double attack, double tau);
// 0 to 1 over [0, attack], 1 until `release` before `end`, then down to 0 at `end`; smooth (raised
// cosine) edges, so held tones start and stop without clicks.
double Gate(double t, double attack, double end, double release);

}  // namespace soundgen
