/*
 * Defines the registration hook for tween types; calling it does nothing.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterTweenTypes() {}

}  // namespace engine
