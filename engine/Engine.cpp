/*
 * Makes the engine's component types known by calling one registration function per module; a
 * further module with types of its own needs its header and its call here.
 */
#include "engine/Engine.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/path/PathTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterTweenTypes();
    RegisterPathTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
}

}  // namespace engine
