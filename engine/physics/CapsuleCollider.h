#pragma once
// A cylinder with round ends along one local axis; `height` runs end to end, caps included.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis direction = CapsuleAxis::Y;

    ShapeParams Params() const override {
        ShapeParams p;
        p.kind = ShapeKind::Capsule;
        p.center = center;
        p.radius = radius;
        p.height = height;
        p.axis = direction;
        return p;
    }
    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
};

}  // namespace engine
