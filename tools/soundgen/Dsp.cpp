/*
 * Generates and shapes sound one sample at a time. The noise source, oscillators and filters carry
 * state from call to call, so each instance must be called once per output sample, in order. The
 * envelopes are pure functions of time, and their result is multiplied onto a signal.
 */
#include "tools/soundgen/Dsp.h"

#include <cmath>

namespace soundgen {

namespace {

// The correction that rounds off a saw's jump at phase 0 (t and dt in cycles).
double PolyBlep(double t, double dt) {
    // Just after the wrap the result climbs from -1 to 0 over one sample step; just before it,
    // from 0 to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double RaisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(PI * x);
}

}  // namespace

double Noise::Next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 0x2545F4914F6CDD1DULL;
    // The top 53 bits divided by 2^52 give [0, 2), which a double holds exactly; subtracting 1
    // centres it.
    return double(r >> 11) / double(1ULL << 52) - 1;
}

double Oscillator::Next(double freq) {
    double dt = freq / rate_;
    double y = 0;
    switch (wave_) {
        case Wave::Sine:
            y = std::sin(2 * PI * phase_);
            break;
        case Wave::Saw:
            y = 2 * phase_ - 1 - PolyBlep(phase_, dt);
            break;
        case Wave::Square:
            // The upward jump is at phase 0 and the downward one at 0.5, so the second correction
            // is shifted half a cycle and subtracted.
            y = (phase_ < 0.5 ? 1 : -1) + PolyBlep(phase_, dt) -
                PolyBlep(std::fmod(phase_ + 0.5, 1), dt);
            break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return y;
}

struct Biquad::Shape {
    Shape(double freq, double q, int rate)
        : c(std::cos(2 * PI * freq / rate)), alpha(std::sin(2 * PI * freq / rate) / (2 * q)) {}
    double c, alpha;
};

// Dividing by a0 here spares Process a division per sample. The feedback terms depend only on the
// shape; the callers choose just the b terms.
Biquad::Biquad(const Shape& s, double b0, double b1, double b2) {
    double a0 = 1 + s.alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * s.c / a0;
    a2_ = (1 - s.alpha) / a0;
}

Biquad Biquad::LowPass(double freq, double q, int rate) {
    Shape s(freq, q, rate);
    return Biquad(s, (1 - s.c) / 2, 1 - s.c, (1 - s.c) / 2);
}

Biquad Biquad::HighPass(double freq, double q, int rate) {
    Shape s(freq, q, rate);
    return Biquad(s, (1 + s.c) / 2, -(1 + s.c), (1 + s.c) / 2);
}

Biquad Biquad::BandPass(double freq, double q, int rate) {
    Shape s(freq, q, rate);
    return Biquad(s, s.alpha, 0, -s.alpha);
}

double Biquad::Process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or both history slots would hold the same sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double Strike(double t, double start, double attack, double tau) {
    t -= start;
    if (t < 0)
        return 0;
    if (t < attack)
        return RaisedCosine(t / attack);
    // Starts at 1 where the attack ends, so the two pieces join without a step.
    return std::exp(-(t - attack) / tau);
}

double Gate(double t, double attack, double end, double release) {
    if (t <= 0 || t >= end)
        return 0;
    // The edges are multiplied, so a short gate whose attack and release overlap still stays
    // continuous.
    double up = t < attack ? RaisedCosine(t / attack) : 1;
    double down = t > end - release ? RaisedCosine((end - t) / release) : 1;
    return up * down;
}

}  // namespace soundgen
