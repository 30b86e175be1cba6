/*
 * Makes the path component types known to the type registry, each registered under a string that
 * matches its class name.
 */
#include "engine/path/PathTypes.h"

#include "engine/core/Reflection.h"
#include "engine/path/Node.h"
#include "engine/path/SplineComputer.h"
#include "engine/path/SplineFollower.h"

namespace engine {

void RegisterPathTypes() {
    TypeRegistry::Register<SplineComputer>("SplineComputer");
    TypeRegistry::Register<Node>("Node");
    TypeRegistry::Register<SplineTracer>("SplineTracer");
    TypeRegistry::Register<SplineFollower>("SplineFollower");
}

}  // namespace engine
