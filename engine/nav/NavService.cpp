/*
 * Keeps the list of enabled surfaces, which add and remove themselves, and picks the one nearest
 * to a point on the ground plane.
 */
#include "engine/nav/NavService.h"

#include <algorithm>

#include "engine/nav/NavSurface.h"

namespace engine {

void NavService::Add(NavSurface& surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
        surfaces_.push_back(&surface);
}

void NavService::Remove(NavSurface& surface) {
    std::erase(surfaces_, &surface);
}

NavSurface* NavService::SurfaceAt(Vector3 point) const {
    // A lone surface is returned without sampling, so it may have nothing walkable; callers still
    // have to check their own query's result.
    if (surfaces_.size() == 1)
        return surfaces_.front();
    NavSurface* best = nullptr;
    float bestDistance = 0;
    for (NavSurface* s : surfaces_) {
        Vector3 hit;
        if (!s->SamplePosition(point, hit))
            continue;
        Vector3 d = hit - point;
        float distance = d.x * d.x + d.z * d.z;
        if (!best || distance < bestDistance) {
            best = s;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace engine
