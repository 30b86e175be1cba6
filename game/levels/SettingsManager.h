#pragma once
// The sound and vibration switches. Their states live in the preference store (0 on, 1 off; a key
// never written reads 0, so both start on). The sound state sets the global volume to 1 or 0; the
// vibration state decides whether a payout shakes the phone.
#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"

namespace game {

class SettingsManager : public engine::Component {
public:
    static constexpr const char* SOUND_TOGGLE_KEY = "SoundToggle";
    static constexpr const char* HAPTIC_TOGGLE_KEY = "HapticToggle";
    static constexpr int PAYOUT_VIBRATION_MILLISECONDS = 40;

    engine::Ref<engine::Toggle> SoundToggle;
    engine::Ref<engine::Toggle> HapticToggle;
    // The one-tap mute button shown during play: a second view of the sound switch, kept in step
    // with it (optional).
    engine::Ref<engine::Toggle> MuteButton;

    template <class V>
    void Fields(V& v) {
        v("SoundToggle", SoundToggle);
        v("HapticToggle", HapticToggle);
        v("MuteButton", MuteButton);
    }
    // The switches' change events are bound to these in the scene.
    static void Operations(auto& r) {
        r("SoundChange", &SettingsManager::SoundChange);
        r("HapticChange", &SettingsManager::HapticChange);
        r("AllChange", &SettingsManager::AllChange);
    }

    // The new state of a switch (true = on): stored, then the volume follows the sound state.
    void SoundChange(bool toggle);
    void HapticChange(bool toggle);
    // The global volume from the stored sound state.
    void AllChange();

    // A short vibration for a payout while the vibration switch is on; nothing when it is off.
    // Reads the stored state, so it works in scenes without the settings panel.
    static void VibrateOnPayout();

protected:
    // Shows the stored states and applies the volume.
    void Awake() override;
};

}  // namespace game
