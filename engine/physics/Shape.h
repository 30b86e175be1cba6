#pragma once
// The geometry of one collider, as authored (ShapeParams) and placed in the world (WorldShape),
// with the overlap and ray tests of the narrow phase.
#include <span>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/Aabb.h"

namespace engine {

class Transform;

enum class ShapeKind { Box, Sphere, Capsule };

// The local axis a capsule runs along.
enum class CapsuleAxis { X, Y, Z };
template <>
struct EnumNames<CapsuleAxis> {
    static constexpr const char* const values[] = {"X", "Y", "Z"};
    static constexpr std::span<const char* const> names{values};
};

// What a collider component authors, in its object's local space.
struct ShapeParams {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 size;  // box: full size
    float radius = 0;
    float height = 0;  // capsule: end to end, caps included
    CapsuleAxis axis = CapsuleAxis::Y;
    bool operator==(const ShapeParams&) const = default;
};

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 axes[3];      // box: its unit axes in the world
    Vector3 halfExtents;  // box
    Vector3 axisHalf;     // capsule: from the centre to one end of its core segment
    float radius = 0;     // sphere, capsule

    // Axes and scale come from the columns of the object's world matrix; spheres and capsule radii
    // take the largest scale of the axes they span, as a skewed shape is not representable.
    static WorldShape Place(const ShapeParams& p, const Transform& t);
    Aabb Bounds() const;
};

bool Overlap(const WorldShape& a, const WorldShape& b);

struct ShapeHit {
    float distance = 0;
    Vector3 normal;
};
// The first crossing of the surface along the unit direction `dir` within maxDistance. A ray that
// starts inside the shape does not hit it.
bool RayCast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, ShapeHit& hit);

}  // namespace engine
