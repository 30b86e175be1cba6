/*
 * Enabling a collider registers it with the current world's physics and disabling takes it out.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return Rigidbody::FindAttached(transform());
}

// Worked out from the live transform, so it can be ahead of what ray casts see until the next
// sync.
Aabb Collider::bounds() const {
    return WorldShape::Place(Params(), transform()).Bounds();
}

void Collider::OnEnable() {
    World::Current().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    World::Current().Service<PhysicsWorld>().RemoveCollider(*this);
}

}  // namespace engine
