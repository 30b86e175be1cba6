#pragma once
// An axis-aligned box in world space: the currency of the broad phase.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Aabb {
    Vector3 min, max;

    // All six compares and one branch: the broad phase's outcomes are too mixed to predict.
    bool Overlaps(const Aabb& o) const {
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) &
               (min.z <= o.max.z) & (o.min.z <= max.z);
    }
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }
    Aabb Expanded(float margin) const {
        Vector3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    // Half the surface area: the cost measure of the tree.
    float HalfArea() const {
        Vector3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
    static Aabb Union(const Aabb& a, const Aabb& b) {
        return {
            {std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
    }
    static Aabb Around(Vector3 center, Vector3 half) { return {center - half, center + half}; }

    // Whether the ray from `origin` along `dir` meets the box between 0 and maxDistance.
    bool RayHits(Vector3 origin, Vector3 dir, float maxDistance) const {
        float t0 = 0, t1 = maxDistance;
        const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
        const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i])
                    return false;
                continue;
            }
            float inv = 1.0f / d[i];
            float a = (lo[i] - o[i]) * inv, b = (hi[i] - o[i]) * inv;
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1)
                return false;
        }
        return true;
    }
};

}  // namespace engine
