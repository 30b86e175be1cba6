#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterPhysicsTypes() {}

}  // namespace engine
