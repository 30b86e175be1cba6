#pragma once
// Game-facing queries of the current world's physics: ray casts, gravity.
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;

// Whether a query sees trigger colliders. By default it does, so trigger volumes can be picked.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

struct Physics {
    static constexpr int ALL_LAYERS = -1;
    static constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

    // The nearest collider on a layer of `layerMask` that the ray meets within maxDistance.
    // A collider is seen as it stood when it was enabled, at the last physics step or at the last
    // SyncTransforms, whichever came last; a ray starting inside a collider does not hit that one.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = UNLIMITED,
                        int layerMask = ALL_LAYERS,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = UNLIMITED, int layerMask = ALL_LAYERS,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
    }
    // Brings every collider up to its object's current transform, for queries between steps.
    static void SyncTransforms();
};

}  // namespace engine
