#include "game/levels/SettingsManager.h"

#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"

namespace game {
namespace {

bool StoredOn(const char* key) {
    return engine::PreferenceStore::GetInt(key) == 0;
}

void Store(const char* key, bool on) {
    engine::PreferenceStore::SetInt(key, on ? 0 : 1);
}

}  // namespace

void SettingsManager::Awake() {
    // Shown without telling the bindings: they would only store the same value again. Each key is
    // named after its switch's field.
    const std::pair<engine::Ref<engine::Toggle>*, const char*> toggles[] = {
        {&SoundToggle, SOUND_TOGGLE_KEY}, {&HapticToggle, HAPTIC_TOGGLE_KEY}};
    for (const auto& [toggle, key] : toggles) {
        if (engine::Toggle* t = toggle->get())
            t->SetIsOnWithoutNotify(StoredOn(key));
        else
            engine::Log::Error(LogPrefix() + key + " is not set; that switch shows nothing");
    }
    if (engine::Toggle* mute = MuteButton.get())
        mute->SetIsOnWithoutNotify(StoredOn(SOUND_TOGGLE_KEY));
    AllChange();
}

void SettingsManager::AllChange() {
    engine::AudioListener::SetVolume(StoredOn(SOUND_TOGGLE_KEY) ? 1.0f : 0.0f);
}

void SettingsManager::SoundChange(bool toggle) {
    Store(SOUND_TOGGLE_KEY, toggle);
    // Both views of the sound state show it, also the one that is hidden just now.
    for (engine::Toggle* view : {SoundToggle.get(), MuteButton.get()})
        if (view)
            view->SetIsOnWithoutNotify(toggle);
    AllChange();
}

void SettingsManager::HapticChange(bool toggle) {
    Store(HAPTIC_TOGGLE_KEY, toggle);
    AllChange();
}

void SettingsManager::VibrateOnPayout() {
    if (StoredOn(HAPTIC_TOGGLE_KEY))
        engine::Haptics::Vibrate(PAYOUT_VIBRATION_MILLISECONDS);
}

}  // namespace game
