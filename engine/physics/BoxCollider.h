#pragma once
// A box, turned with its object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    ShapeParams Params() const override {
        ShapeParams p;
        p.center = center;
        p.size = size;
        return p;
    }
    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("size", size);
    }
};

}  // namespace engine
