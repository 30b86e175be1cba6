#pragma once
// Plays the game's short sounds. Nobody calls it directly: components broadcast OnPlaySound (and
// its volume and pitch forms) on the event bus with a clip name. The first sound player of the run
// stays for the whole run; one that a later scene brings removes itself.
#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/framework/EventArg.h"

namespace game {

class AudioManager : public engine::Component {
public:
    // The sound player in service; never cleared (reads as none only once its object is gone).
    static inline thread_local engine::Ref<AudioManager> instance;  // per thread, like its world

    engine::Ref<engine::AudioSource> audioPlay;  // the bus sounds
    engine::Ref<engine::AudioSource> soundPlay;  // background sounds

    template <class V>
    void Fields(V& v) {
        v("audioPlay", audioPlay);
        v("soundPlay", soundPlay);
    }

    // Handlers of the bus. The name is text; volume and pitch are numbers (float, double or int).
    // Arguments of another kind play nothing and are logged once per handler.
    void OnPlaySound(const EventArg& value);
    void OnPlaySoundVolume(const EventArg& value, const EventArg& volume);
    void OnPlaySoundPitch(const EventArg& value, const EventArg& volume, const EventArg& pitch);
    // Offered, but not registered on the bus: OnPlaySoundBg has no effect in this game.
    void OnPlaySoundBg(const EventArg& value, const EventArg& volume);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum Handler : uint8_t { PLAY, PLAY_VOLUME, PLAY_PITCH, PLAY_BG };

    bool InService() const { return instance.get() == this; }
    // Loads the clip, makes it the source's clip and plays it once over whatever the source plays.
    void Play(const engine::Ref<engine::AudioSource>& source, const char* sourceField,
              const std::string& name, Handler handler);
    // Logs `what` the first time `handler` meets a problem.
    void Complain(Handler handler, const std::string& what);

    uint8_t complained_ = 0;  // one bit per handler
};

}  // namespace game
