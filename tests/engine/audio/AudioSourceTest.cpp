// Sound sources on the silent back end: voices, their lengths, volumes and the clip resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavFiles.h"
#include "tests/support/Support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
constexpr double DT = 1.0 / 16;  // exact in binary, so lengths land on frames
}

// Gives each test a fresh folder of small WAV files, the silent back end and a world with one
// AudioSource. Tests start sounds through the source, advance time with Step and read the result
// from the mixer's voices.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("carpark_audio_" + std::to_string(getpid()));
        fs::create_directories(root / "sounds");
        wav_files::Format f;  // 1000 frames a second
        // At 1000 frames a second, 500 frames make a 0.5 s clip and the 1000 below make 1 s; the
        // length checks rely on these numbers.
        wav_files::WriteFile(root / "sounds" / "Car-Door.wav", wav_files::Wav(f, 500));
        wav_files::WriteFile(root / "sounds" / "Car Horn Long.wav", wav_files::Wav(f, 1000));
        // Only 16 bytes: it opens like a WAV file but ends right after the fmt chunk's id.
        wav_files::WriteFile(root / "sounds" / "Broken.wav", "RIFF....WAVEfmt ");
        // A valid clip placed one level above the clip folder, so a failed load of it comes from
        // its name and not from its contents.
        wav_files::WriteFile(root / "secret.wav", wav_files::Wav(f, 10));
        AudioClips::SetFolder((root / "sounds").string());
        Audio::UseSilentBackend();
        AudioListener::SetVolume(1);
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        source = h.world().CreateGameObject("Speaker")->AddComponent<AudioSource>();
        // Keeps the source silent until a test starts it, so voice counts begin at zero.
        source->playOnAwake = false;
    }
    void TearDown() override {
        // The clip folder and master volume are static and outlive the fixture, so both are put
        // back before the files go.
        AudioClips::SetFolder("");
        AudioListener::SetVolume(1);
        fs::remove_all(root);
    }
    // Refers to the mixer's live list, so the contents change with each play, stop or step. Tests
    // index it in the order the sounds were started.
    const std::vector<AudioMixer::Voice>& Voices() {
        return h.world().Service<AudioMixer>().voices();
    }
    void Step(int frames = 1) { h.StepFrames(frames, DT); }

    fs::path root;
    testing_support::WorldHarness h;
    // Not owned here; the component belongs to the Speaker object in the harness's world.
    AudioSource* source = nullptr;
};

TEST_F(AudioFixture, ClipsLoadByPlainNamesWithSpacesAndDashesOnce) {
    auto door = AudioClips::Load("Car-Door");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->name, "Car-Door");
    EXPECT_DOUBLE_EQ(door->length(), 0.5);
    // Compares pointers, so a second load has to return the same clip object and not an equal
    // copy.
    EXPECT_EQ(AudioClips::Load("Car-Door"), door) << "cached";
    EXPECT_TRUE(AudioClips::Load("Car Horn Long"));
}

TEST_F(AudioFixture, MissingOrDamagedClipPlaysNothingAndIsReportedOnce) {
    // Three rounds of failed loads must still leave one log entry per name, so a failure has to be
    // remembered as well as a success.
    for (int i = 0; i < 3; ++i) {
        // No such file is written in SetUp. The empty result then goes through both PlayOneShot
        // and Play, which must start no voice.
        source->clip = AudioClips::Load("Car_Horn02");
        source->PlayOneShot(source->clip);
        source->Play();
        EXPECT_FALSE(AudioClips::Load("Broken"));
    }
    Step();
    EXPECT_TRUE(Voices().empty());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Log::Count("'Car_Horn02'"), 1);
    EXPECT_EQ(Log::Count("'Broken'"), 1);
    EXPECT_TRUE(Log::Contains("Broken.wav")) << "the damaged file is named";
}

TEST_F(AudioFixture, NamesThatAreNotPlainFileNamesAreRejected) {
    // Covers parent folders, separators of both kinds, an absolute path, a drive prefix, the empty
    // name and control characters. The last entry passes its length because a plain literal would
    // stop at the NUL and become the acceptable name "x".
    const std::string tricks[] = {
        "../secret", "..",         "a/b",  "/etc/passwd", "a\\b",
        "",          "..\\secret", "x\ny", "C:secret",    std::string("x\0y", 3)};
    for (const std::string& name : tricks) {
        EXPECT_FALSE(AudioClips::IsPlainName(name)) << name;
        EXPECT_FALSE(AudioClips::Load(name)) << name;
    }
    EXPECT_TRUE(fs::exists(root / "secret.wav"))
        << "the file one level up exists, and stays unread";
    EXPECT_TRUE(AudioClips::IsPlainName("Car Horn Long"));
    EXPECT_TRUE(AudioClips::IsPlainName("Car_Horn02.v2"));
    EXPECT_FALSE(Log::Contains("x\ny")) << "control characters are escaped in the log";
}

TEST_F(AudioFixture, TwoOneShotsInOneFrameBothPlayOverTheSourcesClip) {
    source->clip = AudioClips::Load("Car Horn Long");
    source->Play();
    source->PlayOneShot(AudioClips::Load("Car-Door"));
    source->PlayOneShot(AudioClips::Load("Car-Door"), 0.5f);
    // One voice from Play and one from each PlayOneShot; the second one-shot of the same clip does
    // not replace the first.
    ASSERT_EQ(Voices().size(), 3u);
    EXPECT_EQ(Voices()[1].clip->name, "Car-Door");
    EXPECT_EQ(Voices()[2].clip->name, "Car-Door");
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume(Voices()[2]), 0.5f);
    source->Play();  // restarts its own clip only
    EXPECT_EQ(Voices().size(), 3u);
    // Stop ends the one-shots along with the source's own clip.
    source->Stop();
    EXPECT_TRUE(Voices().empty());
    EXPECT_FALSE(source->isPlaying());
}

// The expected count is length / pitch / frame time: 0.5 s at pitch 2 lasts 0.25 s, which is 4
// frames of 1/16 s.
TEST_F(AudioFixture, VoiceLastsTheClipLengthOverPitchInRealTime) {
    struct Case {
        float pitch;
        int frames;  // frames of 1/16 s the 0.5 s clip plays after the frame it starts in
    } cases[] = {{1, 8}, {2, 4}, {0.5f, 16}};
    h.world().clock().SetTimeScale(0);  // a paused game does not hold sound
    auto door = AudioClips::Load("Car-Door");
    for (const Case& k : cases) {
        source->pitch = k.pitch;
        source->PlayOneShot(door);
        // The frame a voice starts in does not count towards its length. At pitch 1 the next 7
        // frames bring it to 7/16 s, still playing, and the one after reaches 0.5 s and ends it.
        Step();
        Step(k.frames - 1);
        EXPECT_TRUE(source->isPlaying()) << k.pitch;
        Step();
        EXPECT_FALSE(source->isPlaying()) << k.pitch;
    }
}

TEST_F(AudioFixture, LoopingClipPlaysUntilStopped) {
    source->clip = AudioClips::Load("Car-Door");
    source->loop = true;
    source->Play();
    // 40 frames are 2.5 s, five times the clip's length, so the position must have wrapped to stay
    // below 0.5.
    Step(40);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_LT(Voices()[0].position, 0.5);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, MasterVolumeScalesEveryVoiceWhileTheyKeepPlaying) {
    source->volume = 0.8f;
    source->PlayOneShot(AudioClips::Load("Car Horn Long"), 0.5f);
    // Master volume zero mutes the voice but must not end it, so it can be heard again once the
    // volume returns.
    AudioListener::SetVolume(0);
    Step();
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume(Voices()[0]), 0);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetVolume(1);
    // Source volume, one-shot scale and master volume multiply: 0.8 * 0.5 * 1 = 0.4. With the
    // source at 0.2 below, the same voice gives 0.1.
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume(Voices()[0]), 0.4f);
    source->volume = 0.2f;  // reaches the playing voice at the end of the frame
    Step();
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume(Voices()[0]), 0.1f);
    // Values above the range are clamped to 1.
    AudioListener::SetVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AudioFixture, PlayOnAwakeAndDisablingAndDestroying) {
    GameObject* go = h.world().CreateGameObject("Jingle");
    // Inactive while the component is added, so the clip is in place before the source is first
    // enabled.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClips::Load("Car Horn Long");
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "plays when enabled";
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source plays nothing";
    s->SetEnabled(true);
    // Enabling again starts the clip anew. The count of one also shows that the Play made while
    // disabled was not kept for later.
    EXPECT_EQ(Voices().size(), 1u);
    Destroy(go);
    Step();
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioFixture, OpeningADeviceFallsBackToSilenceQuietly) {
    // Drops earlier entries, so the count below covers only this attempt to open a device.
    Log::Clear();
    // Audio libraries can write to stderr directly, past the engine's log, so the stream itself is
    // captured.
    testing::internal::CaptureStderr();
    bool opened = Audio::TryOpenDevice();
    std::string noise = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log::Count("sound:"), 1);
    if (!opened) {
        EXPECT_STREQ(Audio::backend().name(), "silent");
        EXPECT_EQ(noise.find("ALSA"), std::string::npos) << noise;
    }
    // Whatever the machine has, sources behave the same.
    source->PlayOneShot(AudioClips::Load("Car-Door"));
    EXPECT_TRUE(source->isPlaying());
    // The back end is shared by the whole process, so a device that did open must not stay in use
    // for later tests.
    Audio::UseSilentBackend();
}

TEST_F(AudioFixture, CopiesTakeTheAuthoredSettingsNotThePlayback) {
    source->clip = AudioClips::Load("Car-Door");
    source->volume = 0.3f;
    source->pitch = 1.5f;
    source->loop = true;
    // Playing before the copy is made, so playback state carried over by Instantiate would show in
    // the copy's isPlaying.
    source->Play();
    auto* copy = h.world().Instantiate(source->gameObject())->GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip.get(), source->clip.get());
    EXPECT_EQ(copy->clip.path(), "Car-Door");
    EXPECT_FLOAT_EQ(copy->volume, 0.3f);
    EXPECT_FLOAT_EQ(copy->pitch, 1.5f);
    EXPECT_TRUE(copy->loop);
    EXPECT_FALSE(copy->playOnAwake);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(source->isPlaying());
}
