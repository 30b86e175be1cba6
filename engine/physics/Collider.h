#pragma once
// The base of the collider components: a shape in its object's space that takes part in trigger
// contacts and ray casts while it is enabled on an active object.
#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/Shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    // A trigger reports contacts and lets everything through.
    bool isTrigger = false;
    Vector3 center;

    // The body that moves this collider: on its object or the nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;
    // The world box around the collider as it stands now.
    Aabb bounds() const;
    virtual ShapeParams Params() const = 0;

protected:
    template <class V>
    void ColliderFields(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int proxy_ = -1;  // index in the physics world while registered
};

}  // namespace engine
