#pragma once
// The world's enabled walkable surfaces, for agents to find the one they stand on.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class NavSurface;

class NavService : public WorldService {
public:
    explicit NavService(World&) {}

    void Add(NavSurface& surface);
    void Remove(NavSurface& surface);
    // The surface whose walkable area is nearest to `point` (0 when it stands on one); the first
    // enabled on a tie; null when there is none.
    NavSurface* SurfaceAt(Vector3 point) const;

private:
    std::vector<NavSurface*> surfaces_;  // enabled ones only, so never stale
};

}  // namespace engine
