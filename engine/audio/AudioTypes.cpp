/*
 * Registers AudioSource with the type registry under the name "AudioSource".
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
