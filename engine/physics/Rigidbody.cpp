/*
 * Moves a body by its velocities and finds the body that carries a transform. While enabled, a
 * body is in the physics world's list, whose Step integrates it before placing colliders, so the
 * contact search sees the new pose.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// `freezeX` is the X bit, and the Y and Z bits must be the next two: 1 << 4 tests 16, 32 and 64.
Vector3 Unfrozen(Vector3 v, int32_t constraints, int32_t freezeX) {
    return {constraints & freezeX ? 0 : v.x, constraints & (freezeX << 1) ? 0 : v.y,
            constraints & (freezeX << 2) ? 0 : v.z};
}
}  // namespace

Rigidbody* Rigidbody::FindAttached(const Transform& t) {
    // Compared by type record: this runs for every moving collider each step.
    static const ComponentType* const type = &TypeRegistry::Of<Rigidbody>();
    for (const Transform* at = &t; at; at = at->parent())
        for (const auto& c : at->gameObject().components())
            if (&c->type() == type && c->isActiveAndEnabled())
                return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
    if (isKinematic || dt <= 0)
        return;
    if (useGravity)
        velocity += gravity * dt;
    // Done after gravity, so a frozen axis builds up no speed from step to step.
    velocity = Unfrozen(velocity, constraints, RigidbodyConstraints::FreezePositionX);
    angularVelocity = Unfrozen(angularVelocity, constraints, RigidbodyConstraints::FreezeRotationX);
    // A body at rest leaves its transform untouched, so its colliders are not re-placed.
    Transform& t = transform();
    if (velocity != Vector3::zero())
        t.SetPosition(t.position() + velocity * dt);
    // Multiplied on the left, the turn is about world axes; pi/2 radians per second over 0.02 s
    // gives 1.8 degrees.
    if (float speed = angularVelocity.Magnitude(); speed > 0)
        t.SetRotation(Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, angularVelocity) *
                      t.rotation());
}

void Rigidbody::OnEnable() {
    World::Current().Service<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    World::Current().Service<PhysicsWorld>().RemoveBody(*this);
}

}  // namespace engine
