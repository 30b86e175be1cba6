/*
 * Forwards the static queries to the PhysicsWorld service of whichever world is current at the
 * call; no world is kept here between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld& Current() {
    return World::Current().Service<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    return Current().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace engine
