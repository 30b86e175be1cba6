/*
 * Enters the surface and agent components in the type registry under their string names.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"

namespace engine {

void RegisterNavTypes() {
    TypeRegistry::Register<NavSurface>("NavSurface");
    TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
