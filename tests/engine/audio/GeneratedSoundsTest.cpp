// The sounds tools/soundgen synthesizes at build time, read back through the engine's own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "engine/audio/AudioClips.h"

using namespace engine;

namespace {

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    // Where the strongest partial lies: tells a low thud from a horn from a high beep.
    double minHz, maxHz;
};

const Expected SOUNDS[] = {
    {"Car-Door", 0.3, 0.4, 60, 130},        {"Car Horn Short", 0.2, 0.3, 380, 540},
    {"Car Horn Long", 0.8, 1.0, 380, 540},  {"Car_Horn02", 0.4, 0.5, 600, 900},
    {"Mouse_Click", 0.02, 0.06, 400, 1500},
};

// The web build downloads these, so they stay small.
constexpr uintmax_t MAX_TOTAL_BYTES = 120 * 1024;

double Dbfs(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9) / 32768);
}

// Power of the clip at `hz` (Goertzel), for a coarse spectrum.
double PowerAt(const AudioClip& clip, double hz) {
    double k = 2 * std::cos(2 * std::numbers::pi * hz / clip.sampleRate), s1 = 0, s2 = 0;
    for (int16_t x : clip.samples) {
        double s = x + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

double StrongestHz(const AudioClip& clip) {
    double best = 0, bestPower = -1;
    for (double hz = 40; hz <= 4000; hz += 5)
        if (double p = PowerAt(clip, hz); p > bestPower) {
            best = hz;
            bestPower = p;
        }
    return best;
}

}  // namespace

class GeneratedSounds : public ::testing::Test {
protected:
    // Other tests point the clips elsewhere; these read the build's own folder.
    void SetUp() override { AudioClips::SetFolder(""); }
};

TEST_F(GeneratedSounds, EachIsAShortCleanMonoClipAtAHealthyLevel) {
    for (const Expected& e : SOUNDS) {
        SCOPED_TRACE(e.name);
        auto clip = AudioClips::Load(e.name);
        ASSERT_TRUE(clip) << "in " << AudioClips::folder();
        ASSERT_EQ(clip->channels, 1);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);

        double peak = 0, sum = 0;
        for (int16_t x : clip->samples) {
            peak = std::max(peak, std::abs(double(x)));
            sum += x;
        }
        EXPECT_LT(Dbfs(peak), -0.5) << "headroom, so nothing clips";
        EXPECT_GT(Dbfs(peak), -6) << "not too quiet beside the others";
        EXPECT_LT(Dbfs(std::abs(sum) / double(clip->samples.size())), -60) << "DC offset";
        EXPECT_LT(Dbfs(std::abs(clip->samples.front())), -40) << "starts without a click";
        EXPECT_LT(Dbfs(std::abs(clip->samples.back())), -40) << "ends without a click";

        double hz = StrongestHz(*clip);
        EXPECT_GE(hz, e.minHz);
        EXPECT_LE(hz, e.maxHz);
    }
}

TEST_F(GeneratedSounds, AllTogetherStayWithinTheDownloadBudget) {
    uintmax_t total = 0;
    for (const Expected& e : SOUNDS)
        total += std::filesystem::file_size(AudioClips::folder() + "/" + e.name + ".wav");
    EXPECT_LE(total, MAX_TOTAL_BYTES);
}
