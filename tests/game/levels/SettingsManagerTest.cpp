// The sound and vibration switches: stored states shown at start, the volume they set, their
// survival across restarts, and the payout vibration that follows the vibration switch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Toggle.h"
#include "game/levels/SettingsManager.h"
#include "tests/game/GameTestSupport.h"

using engine::AudioListener;
using engine::PreferenceStore;
using game::SettingsManager;

namespace {

// The settings panel as authored: two switches bound to the manager by name.
constexpr const char* SETTINGS_SCENE = R"({"objects": [
  {"name": "Panel", "children": [
    {"name": "Sound", "components": [{"type": "Toggle", "fields": {"isOn": false, "onValueChanged":
      [{"target": "Settings", "component": "SettingsManager", "method": "SoundChange"}]}}]},
    {"name": "Haptic", "components": [{"type": "Toggle", "fields": {"isOn": false, "onValueChanged":
      [{"target": "Settings", "method": "HapticChange"}]}}]}]},
  {"name": "Mute", "components": [{"type": "Toggle", "fields": {"isOn": true, "onValueChanged":
    [{"target": "Settings", "method": "SoundChange"}]}}]},
  {"name": "Settings", "components": [{"type": "SettingsManager",
    "fields": {"SoundToggle": "Panel/Sound", "HapticToggle": "Panel/Haptic", "MuteButton": "Mute"}}]}]})";

// The preference store, the listener volume and the haptics record are static and outlive a world,
// so the fixture puts them back around each test. SetUp already opens the settings scene, which
// means every test begins with a started manager.
class SettingsManagerTest : public game_testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Drops whatever the previous test left in memory. It follows the base SetUp so that the
        // store reads from this test's own data folder.
        PreferenceStore::Reload();
        engine::Haptics::ResetRecord();
        Start();
    }
    void TearDown() override {
        // The world goes first, while the store and the data folder it used are still in place.
        // The volume returns to 1 so that a muted test does not leak into the next one.
        h.reset();
        PreferenceStore::Reload();
        AudioListener::SetVolume(1);
        DataFolderTest::TearDown();
    }
    // A run of the game: a new world opening the settings scene (after a restart, the store reads
    // its file again).
    void Start() {
        // Destroys the old world before the new one is built. The assignment below would otherwise
        // construct the new harness while the old one was still alive.
        h.reset();
        h = std::make_unique<testing_support::WorldHarness>();
        h->SetScenes({[](engine::Scene& s) {
            std::string error;
            EXPECT_TRUE(engine::LoadSceneText(SETTINGS_SCENE, "settings.json", s, error)) << error;
        }});
        // A failed ASSERT returns from Start only, so the calling test would carry on without an
        // open scene.
        ASSERT_TRUE(h->world().scenes().LoadSceneNow(0));
    }
    // Imitates a new process: only what reached the preference file survives. The volume of 0.5 is
    // neither of the values the manager sets, so a 0 or 1 seen afterwards must come from its
    // start.
    void Restart() {
        PreferenceStore::Reload();
        AudioListener::SetVolume(0.5f);  // a new process starts with its own volume
        Start();
    }
    // Looked up on every call because Start replaces the world, and a reference kept across
    // Restart would dangle. The scene must contain a SettingsManager, since the result is
    // dereferenced unchecked.
    SettingsManager& settings() { return *h->world().FindObjectOfType<SettingsManager>(); }
    engine::Toggle& sound() { return *settings().SoundToggle; }
    engine::Toggle& haptic() { return *settings().HapticToggle; }
    engine::Toggle& mute() { return *settings().MuteButton; }

    std::unique_ptr<testing_support::WorldHarness> h;
};

}  // namespace

// A missing key counts as on. Showing that default must not write it, so both keys are still
// absent after the start.
TEST_F(SettingsManagerTest, AFirstStartShowsBothOnAtFullVolumeAndStoresNothing) {
    EXPECT_TRUE(sound().isOn()) << "authored off, shown as stored";
    EXPECT_TRUE(haptic().isOn());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(PreferenceStore::HasKey(SettingsManager::SOUND_TOGGLE_KEY));
    EXPECT_FALSE(PreferenceStore::HasKey(SettingsManager::HAPTIC_TOGGLE_KEY));
}

TEST_F(SettingsManagerTest, SoundOffMutesAtOnceAndStaysOffAfterARestart) {
    sound().SetIsOn(false);  // as a click does, through the authored binding
    // The stored number is the reverse of the switch: 1 means off and 0 means on.
    EXPECT_EQ(PreferenceStore::GetInt("SoundToggle"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);

    Restart();
    EXPECT_FALSE(sound().isOn());
    EXPECT_TRUE(haptic().isOn());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);

    sound().SetIsOn(true);
    EXPECT_EQ(PreferenceStore::GetInt("SoundToggle"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(SettingsManagerTest, TheVibrationSwitchIsStoredAndLeavesTheVolumeToTheSoundSwitch) {
    struct Case {
        bool soundOn;
        bool hapticOn;
    };
    // The order matters: the last case leaves sound off and vibration on, which is what the checks
    // after the restart expect.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        sound().SetIsOn(c.soundOn);
        AudioListener::SetVolume(0.5f);  // so that the switch visibly sets it again
        // Called directly, so the handler runs even in the second case, where vibration is already
        // off. The volume must then move from 0.5 to the sound switch's 1 or 0, not follow the
        // vibration value.
        settings().HapticChange(c.hapticOn);
        EXPECT_EQ(PreferenceStore::GetInt("HapticToggle"), c.hapticOn ? 0 : 1);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.soundOn ? 1 : 0);
    }
    Restart();
    EXPECT_TRUE(haptic().isOn());
    EXPECT_FALSE(sound().isOn());
}

TEST_F(SettingsManagerTest, TheStateAlreadyShownIsStoredAgainAndChangesNothing) {
    settings().SoundChange(false);
    // Taken after the first call, so the comparison covers only what the repeated call does to the
    // whole file.
    const std::string file = engine::FileSystem::ReadFile(In("prefs.json")).value_or("");
    settings().SoundChange(false);
    EXPECT_EQ(engine::FileSystem::ReadFile(In("prefs.json")).value_or(""), file);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

TEST_F(SettingsManagerTest, APayoutVibratesOnlyWhileTheSwitchIsOn) {
    SettingsManager::VibrateOnPayout();  // never stored: on
    EXPECT_EQ(engine::Haptics::requestCount(), 1);
    EXPECT_EQ(engine::Haptics::lastMilliseconds(), SettingsManager::PAYOUT_VIBRATION_MILLISECONDS);

    // Turning the switch off stores 1, so the next payout leaves the request count where it was.
    haptic().SetIsOn(false);
    SettingsManager::VibrateOnPayout();
    EXPECT_EQ(engine::Haptics::requestCount(), 1);

    // The stored state decides, also in a later run and without a settings panel.
    Restart();
    // With the world gone there is no manager or switch to ask, so the static method can rely only
    // on the store. The haptics record is not reset by a restart, and the count carries on from 1.
    h.reset();
    SettingsManager::VibrateOnPayout();
    EXPECT_EQ(engine::Haptics::requestCount(), 1);
    PreferenceStore::SetInt("HapticToggle", 0);
    SettingsManager::VibrateOnPayout();
    EXPECT_EQ(engine::Haptics::requestCount(), 2);
}

TEST_F(SettingsManagerTest, AMissingSwitchIsReportedAndTheVolumeStillFollowsTheStore) {
    // Stored before the new world opens, because the manager applies the sound state as it starts.
    // SetUp's own start had set the volume to 1, so the final 0 comes from this second start.
    PreferenceStore::SetInt("SoundToggle", 1);
    h.reset();
    h = std::make_unique<testing_support::WorldHarness>();
    h->SetScenes({[](engine::Scene& s) {
        // No fields are filled in, so the switch references stay unset.
        engine::World::Current().CreateGameObject("Settings", s)->AddComponent<SettingsManager>();
    }});
    ASSERT_TRUE(h->world().scenes().LoadSceneNow(0));
    EXPECT_TRUE(engine::Log::Contains("SoundToggle is not set"));
    EXPECT_TRUE(engine::Log::Contains("HapticToggle is not set"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

TEST_F(SettingsManagerTest, TheMuteButtonAndTheSoundSwitchShowOneState) {
    // The sound switch sits inside the panel and becomes inactive with it, while the mute button
    // is outside and can still be used.
    h->world().scenes().activeScene()->Find("Panel")->SetActive(false);  // the panel is closed
    // The mute button has the same sense as the sound switch: on means sound is heard, so setting
    // it to false silences the game.
    mute().SetIsOn(false);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_FALSE(sound().isOn()) << "the hidden switch follows";
    Restart();
    EXPECT_FALSE(mute().isOn()) << "both show the stored state after a restart";
    EXPECT_FALSE(sound().isOn());
    // The same link in the other direction: the sound switch now drives the mute button.
    sound().SetIsOn(true);
    EXPECT_TRUE(mute().isOn());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}
