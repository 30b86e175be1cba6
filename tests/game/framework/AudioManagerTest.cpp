// The sound player: bus sounds played once over each other, one player for the whole run, volume
// and pitch that stay, the unregistered background sound, and names or arguments that play nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EventManager.h"
#include "tests/engine/audio/WavFiles.h"
#include "tests/support/Support.h"

using game::AudioManager;
using game::EventManager;
using game::GameEvent;
namespace fs = std::filesystem;

namespace {

// A sound player with its two sources, as a scene authors it.
void SoundScene(engine::Scene& s) {
    engine::World& w = engine::World::Current();
    engine::GameObject* root = w.CreateGameObject("Audio", s);
    auto* manager = root->AddComponent<AudioManager>();
    // The loop goes over the addresses of the two fields, so each is filled with a source of its
    // own on a separate child object. Tests can then tell by the source which path played a sound.
    for (auto* field : {&manager->audioPlay, &manager->soundPlay}) {
        auto* source =
            w.CreateGameObject("Source", &root->transform())->AddComponent<engine::AudioSource>();
        // Neither source may start by itself, or its voice would upset the voice counts in the
        // tests.
        source->playOnAwake = false;
        *field = source;
    }
}

// Posts a sound as it wakes, in the frame its scene arrives, while a newcomer player still exists.
struct Poster : engine::Component {
    // The post goes out during Awake, when the player kept from the first scene and the one just
    // created can both be present.
    void Awake() override { EventManager::Broadcast(GameEvent::OnPlaySound, "Mouse_Click"); }
};

void SoundSceneWithPoster(engine::Scene& s) {
    SoundScene(s);
    engine::World::Current().CreateGameObject("Poster", s)->AddComponent<Poster>();
}

class AudioManagerTest : public ::testing::Test {
protected:
    // The sound folder and the silent backend are set up before the scene loads, and one step runs
    // before the test body so that the player is in place.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        folder = fs::temp_directory_path() / ("carpark_sounds_" + std::to_string(getpid()));
        fs::create_directories(folder);
        wav_files::WriteFile(folder / "Car-Door.wav", wav_files::Wav({}, 500));  // 0.5 s
        // At 100 ms this click ends well before the 500 ms door, which the overlap test relies on.
        wav_files::WriteFile(folder / "Mouse_Click.wav", wav_files::Wav({}, 100));
        engine::AudioClips::SetFolder(folder.string());
        engine::Audio::UseSilentBackend();
        // Volume and log are reached through static calls and not through the harness, so they are
        // reset here for each test.
        engine::AudioListener::SetVolume(1);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        h = std::make_unique<testing_support::WorldHarness>();
        // Scene 0 holds just the player; scene 1 brings a second player and the poster.
        h->SetScenes({SoundScene, SoundSceneWithPoster});
        h->world().scenes().LoadSceneNow(0);
        h->Step();
    }
    void TearDown() override {
        // The world goes first, because the check below is about the handlers that remain after it
        // is destroyed. The harness is held by pointer to make this order possible.
        h.reset();
        // Destroying the world disabled the player, which took its handlers off the bus.
        for (GameEvent e :
             {GameEvent::OnPlaySound, GameEvent::OnPlaySoundVolume, GameEvent::OnPlaySoundPitch})
            for (int kind = 1; kind <= 3; ++kind)
                EXPECT_FALSE(EventManager::HasEntry(e, kind));
        // The folder setting is static too, so the usual path is put back before the temporary
        // files are deleted.
        engine::AudioClips::SetFolder("assets/sounds");
        fs::remove_all(folder);
    }
    // This returns a reference to the mixer's own list, so its contents change as sounds start and
    // frames pass.
    const std::vector<engine::AudioMixer::Voice>& Voices() {
        return h->world().Service<engine::AudioMixer>().voices();
    }
    AudioManager& player() { return *AudioManager::instance; }

    fs::path folder;
    std::unique_ptr<testing_support::WorldHarness> h;
};

}  // namespace

TEST_F(AudioManagerTest, SoundsOfOneFrameOverlapOnTheSameSource) {
    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    EventManager::Broadcast(GameEvent::OnPlaySound, "Mouse_Click");
    // An assertion that stops the test, since the lines below index both voices.
    ASSERT_EQ(Voices().size(), 2u);
    for (const auto& voice : Voices()) {
        EXPECT_EQ(voice.source, player().audioPlay->handle());
        EXPECT_TRUE(voice.oneShot);
    }
    EXPECT_EQ(Voices()[0].clip->name, "Car-Door");
    EXPECT_EQ(player().audioPlay->clip.get(), Voices()[1].clip.get()) << "the last one is current";
    // After 0.3 s the 0.1 s click is over, while the 0.5 s door has 0.2 s left.
    h->StepSeconds(0.3);
    EXPECT_EQ(Voices().size(), 1u) << "the click ended, the door goes on";
}

TEST_F(AudioManagerTest, TheFirstPlayerOutlivesTheSceneAndANewcomerRemovesItself) {
    AudioManager* first = &player();
    // The step lets the requested scene arrive, which wakes the poster. A single voice shows that
    // one of the two players answered.
    h->world().scenes().LoadSceneAsync(1);
    h->Step();
    ASSERT_EQ(Voices().size(), 1u) << "the newcomer, not yet gone, did not play it too";
    // One more frame lets the newcomer's removal finish before the players are counted.
    h->StepFrames(1);
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(first->gameObject().scene(), &h->world().scenes().persistentScene());
    std::vector<AudioManager*> players;
    h->world().FindObjectsOfType(players);
    EXPECT_EQ(players, std::vector<AudioManager*>{first}) << "the newcomer's object is gone";

    // The click from the poster is still sounding, so this post must bring the count to two; a
    // second listening player would make it three.
    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    ASSERT_EQ(Voices().size(), 2u) << "no second playback";
    EXPECT_EQ(Voices()[1].source, first->audioPlay->handle());
}

TEST_F(AudioManagerTest, VolumeAndPitchStayAsLastSet) {
    EventManager::Broadcast(GameEvent::OnPlaySoundVolume, "Car-Door", 0.5f);
    // This post carries no volume, so its voice shows what the post before it left on the source.
    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    ASSERT_EQ(Voices().size(), 2u);
    EXPECT_FLOAT_EQ(Voices()[1].volume, 0.5f);

    // A double volume counts as a number; out-of-range volumes are clamped as a source's are.
    EventManager::Broadcast(GameEvent::OnPlaySoundPitch, "Mouse_Click", 3.0, 2.0f);
    // The volume of 3.0 was clamped to 1, while the pitch of 2 was kept as given.
    EXPECT_FLOAT_EQ(player().audioPlay->volume, 1);
    EXPECT_FLOAT_EQ(player().audioPlay->pitch, 2);
    EventManager::Broadcast(GameEvent::OnPlaySound, "Mouse_Click");
    // Two doors, the click posted with a pitch and this click make four voices. The last was
    // posted without a pitch and still has 2.
    ASSERT_EQ(Voices().size(), 4u);
    EXPECT_FLOAT_EQ(Voices()[3].pitch, 2);
}

TEST_F(AudioManagerTest, TheBackgroundSoundIsNotOnTheBus) {
    EventManager::Broadcast(GameEvent::OnPlaySoundBg, "Car-Door", 1.0f);
    EXPECT_TRUE(Voices().empty());
    // Kind 2 is the table for two arguments, the form of the post above.
    EXPECT_FALSE(EventManager::HasEntry(GameEvent::OnPlaySoundBg, 2));
    // Called directly it plays on its own source.
    player().OnPlaySoundBg("Car-Door", 0.25f);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_EQ(Voices()[0].source, player().soundPlay->handle());
    EXPECT_FLOAT_EQ(Voices()[0].volume, 0.25f);
}

TEST_F(AudioManagerTest, UnknownNamesAndWrongArgumentsPlayNothing) {
    struct Case {
        const char* what;
        std::function<void()> post;
        const char* logged;  // null: no line of ours (the loader's, or the handler already spoke)
    };
    const Case cases[] = {
        {"unknown name", [] { EventManager::Broadcast(GameEvent::OnPlaySound, "Car Horn Long"); },
         nullptr},
        {"name not text", [] { EventManager::Broadcast(GameEvent::OnPlaySound, 7); },
         "OnPlaySound expects a text sound name"},
        {"volume not a number",
         [] { EventManager::Broadcast(GameEvent::OnPlaySoundVolume, "Car-Door", "loud"); },
         "OnPlaySoundVolume expects"},
        {"pitch missing",
         [] {
             // An empty third argument still makes this a three-argument post, so it reaches the
             // pitch handler, which has to refuse it.
             EventManager::Broadcast(GameEvent::OnPlaySoundPitch, "Car-Door", 1.0f,
                                     game::EventArg());
         },
         "OnPlaySoundPitch expects"},
        {"pitch not finite",
         [] {
             // Not-a-number is a genuine float, so it passes a check of the type and must be
             // refused by its value.
             EventManager::Broadcast(GameEvent::OnPlaySoundPitch, "Car-Door", 1.0f,
                                     std::numeric_limits<float>::quiet_NaN());
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // Clearing first ties each expected line to its own case.
        engine::Log::Clear();
        c.post();
        EXPECT_TRUE(Voices().empty()) << c.what;
        if (c.logged) {
            EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.what;
        }
    }
    // Once per handler: the same fault again adds no line.
    engine::Log::Clear();
    // The number 7 in the table already made this handler speak, so a second name that is not text
    // must leave the log empty.
    EventManager::Broadcast(GameEvent::OnPlaySound, 8);
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_FLOAT_EQ(player().audioPlay->volume, 1) << "a refused post changes nothing";

    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    EXPECT_EQ(Voices().size(), 1u) << "the game goes on";
}

TEST_F(AudioManagerTest, AMissingSourceIsReportedOnceAndPlaysNothing) {
    // The step completes the destruction, so the handler meets a source that is really gone.
    engine::Destroy(player().audioPlay.get());
    h->Step();
    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    EXPECT_TRUE(Voices().empty());
    int lines = 0;
    // Each comparison adds 1 or 0, so this counts matching lines. Two posts must leave exactly
    // one.
    for (const engine::LogLine& line : engine::Log::Lines())
        lines += line.text.find("has no audioPlay source") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
