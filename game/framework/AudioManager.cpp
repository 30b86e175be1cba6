/*
 * Turns sound events from the bus into one-shot playback on an audio source. Awake settles which
 * component serves, and OnEnable and OnDisable add and remove handlers for that one alone. Each
 * handler checks its arguments, sets volume or pitch on the source where it has them, and ends in
 * Play, which loads the clip by name. Problems go to Complain, so a bad broadcast is logged rather
 * than passed on to the source.
 */
#include "game/framework/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/EventManager.h"

namespace game {
namespace {

// Indexed by Handler, so the order must follow that enum.
constexpr const char* HANDLER_NAMES[] = {"OnPlaySound", "OnPlaySoundVolume", "OnPlaySoundPitch",
                                         "OnPlaySoundBg"};

// Posters write 0.5 (a double) as readily as 0.5f; any finite number counts.
std::optional<float> Number(const EventArg& arg) {
    // A double holds each of the three accepted types exactly, so one finiteness check serves them
    // all.
    double v;
    if (const float* f = arg.As<float>())
        v = *f;
    else if (const double* d = arg.As<double>())
        v = *d;
    else if (const int* i = arg.As<int>())
        v = *i;
    else
        return std::nullopt;
    // Without this a NaN would pass through std::clamp unchanged and reach the source.
    if (!std::isfinite(v))
        return std::nullopt;
    return float(v);
}

}  // namespace

void AudioManager::Awake() {
    // A serving player whose object is gone reads as null, so a later one can take over.
    if (AudioManager* serving = instance.get(); serving && serving != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnEnable() {
    // A newcomer that removes itself never handles events.
    if (!InService())
        return;
    // Handlers compare by component and operation, so OnDisable can build equal ones afresh
    // instead of storing these.
    EventManager::AddHandler(GameEvent::OnPlaySound, Callback1(this, &AudioManager::OnPlaySound));
    EventManager::AddHandler(GameEvent::OnPlaySoundVolume,
                             Callback2(this, &AudioManager::OnPlaySoundVolume));
    EventManager::AddHandler(GameEvent::OnPlaySoundPitch,
                             Callback3(this, &AudioManager::OnPlaySoundPitch));
}

void AudioManager::OnDisable() {
    if (!InService())
        return;
    EventManager::RemoveHandler(GameEvent::OnPlaySound,
                                Callback1(this, &AudioManager::OnPlaySound));
    EventManager::RemoveHandler(GameEvent::OnPlaySoundVolume,
                                Callback2(this, &AudioManager::OnPlaySoundVolume));
    EventManager::RemoveHandler(GameEvent::OnPlaySoundPitch,
                                Callback3(this, &AudioManager::OnPlaySoundPitch));
}

void AudioManager::OnPlaySound(const EventArg& value) {
    const std::string* name = value.As<std::string>();
    if (!name)
        return Complain(PLAY, "expects a text sound name");
    Play(audioPlay, "audioPlay", *name, PLAY);
}

void AudioManager::OnPlaySoundVolume(const EventArg& value, const EventArg& volume) {
    const std::string* name = value.As<std::string>();
    std::optional<float> v = Number(volume);
    if (!name || !v)
        return Complain(PLAY_VOLUME, "expects a text sound name and a number volume");
    // The volume must be set before Play starts the sound. A missing source is skipped here
    // because Play reports it.
    if (audioPlay)
        audioPlay->volume = std::clamp(*v, 0.0f, 1.0f);
    Play(audioPlay, "audioPlay", *name, PLAY_VOLUME);
}

void AudioManager::OnPlaySoundPitch(const EventArg& value, const EventArg& volume,
                                    const EventArg& pitch) {
    const std::string* name = value.As<std::string>();
    std::optional<float> v = Number(volume);
    std::optional<float> p = Number(pitch);
    if (!name || !v || !p)
        return Complain(PLAY_PITCH,
                        "expects a text sound name, a number volume and a number pitch");
    if (audioPlay) {
        audioPlay->volume = std::clamp(*v, 0.0f, 1.0f);
        // Pitch is not clamped as volume is; any finite number goes through, negative ones
        // included.
        audioPlay->pitch = *p;
    }
    Play(audioPlay, "audioPlay", *name, PLAY_PITCH);
}

void AudioManager::OnPlaySoundBg(const EventArg& value, const EventArg& volume) {
    const std::string* name = value.As<std::string>();
    std::optional<float> v = Number(volume);
    if (!name || !v)
        return Complain(PLAY_BG, "expects a text sound name and a number volume");
    if (soundPlay)
        soundPlay->volume = std::clamp(*v, 0.0f, 1.0f);
    Play(soundPlay, "soundPlay", *name, PLAY_BG);
}

void AudioManager::Play(const engine::Ref<engine::AudioSource>& source, const char* sourceField,
                        const std::string& name, Handler handler) {
    // The field name is passed in only for this message, so that the log tells which source is
    // unset.
    engine::AudioSource* s = source.get();
    if (!s)
        return Complain(handler, std::string("has no ") + sourceField + " source to play on");
    // A name with no clip gives none (logged once per name by the loader): nothing plays.
    s->clip = engine::AudioClips::Load(name);
    s->PlayOneShot(s->clip);
}

void AudioManager::Complain(Handler handler, const std::string& what) {
    // PLAY_PITCH is 2, so its bit is 4. The bit covers every kind of problem: after a complaint
    // about arguments, the same handler stays silent about a missing source too.
    const uint8_t bit = uint8_t(1u << handler);
    if (complained_ & bit)
        return;
    complained_ |= bit;
    engine::Log::Error(LogPrefix() + HANDLER_NAMES[handler] + " " + what + "; nothing plays");
}

}  // namespace game
