#pragma once
// Whether two colliders overlap where they stand now, by the physics' own shape test: what a
// trigger contact between them would report.
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"

namespace testing_support {

inline bool Touching(const engine::Collider& a, const engine::Collider& b) {
    return engine::Overlap(engine::WorldShape::Place(a.Params(), a.transform()),
                           engine::WorldShape::Place(b.Params(), b.transform()));
}

}  // namespace testing_support
