/*
 * Registers the Animator component under the name used for it.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>("Animator");
}

}  // namespace engine
