// The OpenAL back end on OpenAL Soft's null output, where the machine has no sound card. OpenAL
// picks its output once per process, so this runs only in a process that has not opened a device
// before (ctest runs each test in a process of its own).
#ifdef CARPARK_OPENAL
#include <al.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/openal/OpenAlBackend.h"

using namespace engine;

namespace {

AudioClip Tone(int channels) {
    AudioClip clip;
    clip.name = "tone";
    clip.channels = channels;
    clip.sampleRate = 8000;
    clip.samples.assign(size_t(800 * channels), 1000);
    static uint32_t ids = 1000;
    clip.id = ++ids;
    return clip;
}

std::unique_ptr<OpenAlBackend> OpenNullOutput() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string error;
    return OpenAlBackend::Open(error);
}

}  // namespace

TEST(OpenAlBackend, PlaysChangesAndStopsVoicesWithoutErrors) {
    auto al = OpenNullOutput();
    if (!al)
        GTEST_SKIP() << "OpenAL already chose its output in this process";
    AudioClip mono = Tone(1), stereo = Tone(2);
    uint32_t a = al->Start(mono, 0.5f, 1, false);
    uint32_t b = al->Start(stereo, 1, 2, true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    al->Update(b, 0.25f, 0.5f, false);
    al->Update(12345, 1, 1, false);  // unknown voices are ignored
    al->SetMasterVolume(0);
    al->Stop(a);
    al->Stop(a);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(OpenAlBackend, VoicesBeyondTheSourcesPlayNothingUntilOneIsFree) {
    auto al = OpenNullOutput();
    if (!al)
        GTEST_SKIP() << "OpenAL already chose its output in this process";
    AudioClip mono = Tone(1);
    std::vector<uint32_t> voices;
    for (int i = 0; i < 40; ++i)
        if (uint32_t v = al->Start(mono, 1, 1, true))
            voices.push_back(v);
    EXPECT_EQ(voices.size(), 32u);
    EXPECT_EQ(al->Start(mono, 1, 1, false), 0u);
    al->Stop(voices.front());
    EXPECT_NE(al->Start(mono, 1, 1, false), 0u) << "the stopped voice's source is reused";
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}
#endif
