#include "tools/soundgen/Sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

namespace {

constexpr int SR = SAMPLE_RATE;

// `seconds` of sample(t), t in seconds.
template <class F>
std::vector<double> Render(double seconds, F&& sample) {
    std::vector<double> out(size_t(std::lround(seconds * SR)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sample(double(i) / SR);
    return out;
}

// A low thump of the body, the muffled thud of the impact and the latch clicking shut.
std::vector<double> CarDoor() {
    Noise noise(0x0D00);
    Oscillator body(Wave::Sine, SR), panel(Wave::Sine, SR, 0.25);
    Biquad thudTone = Biquad::LowPass(320, 0.9, SR);
    Biquad latchTone = Biquad::BandPass(3200, 2.5, SR);
    return Render(0.35, [&](double t) {
        // The body's pitch sinks as it settles; driven a little into saturation so its overtones
        // carry on phone speakers that cannot play 70 Hz.
        double drop = std::exp(-t / 0.03);
        double thump = std::tanh(2 * body.Next(72 + 38 * drop) * Strike(t, 0, 0.003, 0.06));
        double ring = panel.Next(185 + 40 * drop) * Strike(t, 0, 0.002, 0.035);
        double thud = thudTone.Process(noise.Next()) * Strike(t, 0, 0.002, 0.035);
        double latch = latchTone.Process(noise.Next()) *
                       (Strike(t, 0.004, 0.0005, 0.004) + 0.5 * Strike(t, 0.028, 0.0005, 0.003));
        return thump + 0.35 * ring + 5 * thud + 1.5 * latch;
    });
}

// Two horn tones a major third apart, buzzy like a diaphragm horn but softened.
std::vector<double> Horn(double seconds, double release) {
    constexpr double LOW = 410, HIGH = 515;
    Oscillator lowSaw(Wave::Saw, SR), lowSquare(Wave::Square, SR, 0.3);
    Oscillator highSaw(Wave::Saw, SR, 0.6), highSquare(Wave::Square, SR, 0.1);
    Oscillator vibrato(Wave::Sine, SR);
    Biquad soften1 = Biquad::LowPass(2400, 0.7, SR), soften2 = Biquad::LowPass(2400, 0.7, SR);
    Biquad bell = Biquad::BandPass(1500, 1.2, SR);
    return Render(seconds, [&](double t) {
        // The diaphragm starts a little flat and settles, sags as it lets go; a slight wobble
        // keeps it alive.
        double letGo = std::clamp((t - seconds + release) / release, 0.0, 1.0);
        double k =
            (1 - 0.03 * std::exp(-t / 0.015) - 0.015 * letGo) * (1 + 0.004 * vibrato.Next(5.5));
        double tone = 0.6 * lowSaw.Next(k * LOW) + 0.4 * lowSquare.Next(k * LOW * 1.003) +
                      0.6 * highSaw.Next(k * HIGH) + 0.4 * highSquare.Next(k * HIGH * 0.997);
        double y = soften2.Process(soften1.Process(tone));
        y += 0.5 * bell.Process(y);
        return y * (0.8 + 0.2 * std::exp(-t / 0.15)) * Gate(t, 0.012, seconds, release);
    });
}

std::vector<double> HornShort() {
    return Horn(0.25, 0.06);
}

std::vector<double> HornLong() {
    return Horn(0.9, 0.25);
}

// A small car's higher, brighter horn: beep-beep.
std::vector<double> BeepBeep() {
    constexpr double PITCH = 740, BLIP = 0.17, GAP = 0.05;
    Oscillator square(Wave::Square, SR), saw(Wave::Saw, SR, 0.5);
    Biquad soften = Biquad::LowPass(4200, 0.7, SR);
    return Render(0.45, [&](double t) {
        double since = t < BLIP + GAP ? t : t - BLIP - GAP;  // time into the current blip
        double f = PITCH * (1 - 0.02 * std::exp(-since / 0.01));
        double y = soften.Process(0.7 * square.Next(f) + 0.3 * saw.Next(f * 1.004));
        return y * (Gate(t, 0.006, BLIP, 0.03) + Gate(t - BLIP - GAP, 0.006, BLIP, 0.03));
    });
}

// A soft pop: a sine blip whose pitch drops quickly.
std::vector<double> MouseClick() {
    Oscillator pop(Wave::Sine, SR);
    return Render(0.04, [&](double t) {
        return pop.Next(520 + 900 * std::exp(-t / 0.006)) * Strike(t, 0, 0.0015, 0.007);
    });
}

const Recipe RECIPES[] = {
    {"Car-Door", CarDoor},    {"Car Horn Short", HornShort}, {"Car Horn Long", HornLong},
    {"Car_Horn02", BeepBeep}, {"Mouse_Click", MouseClick},
};

}  // namespace

std::span<const Recipe> Recipes() {
    return RECIPES;
}

}  // namespace soundgen
