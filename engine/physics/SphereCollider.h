/*
 * Describes a ball by its radius, which Params hands over with the center, leaving the box and
 * capsule values at their defaults.
 */
#pragma once
// A ball.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeParams Params() const override {
        ShapeParams p;
        p.kind = ShapeKind::Sphere;
        p.center = center;
        p.radius = radius;
        return p;
    }
    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("radius", radius);
    }
};

}  // namespace engine
