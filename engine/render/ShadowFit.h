#pragma once
// Where the shadow map looks: a light-space box around the part of the ground the camera sees,
// so that the map's texels are spent where the player looks, not on the whole level.
#include "engine/core/Math.h"

namespace engine {

struct ShadowFitOptions {
    float maxDistance = 60;  // how far along the ground from the camera shadows reach
    float casterHeight = 4;  // the tallest thing that casts a shadow into view
    float reachBehind = 40;  // room towards the light for casters out of view
    int mapSize = 2048;      // texels, for snapping: the box moves in whole texels, no shimmer
};

// World to the shadow map's clip space for a directional light shining along `lightDir`, given
// the camera's clip-to-world matrix (the inverse of projection x view). The ground is y = 0.
Matrix4 FitShadowToView(const Matrix4& clipToWorld, Vector3 lightDir,
                        const ShadowFitOptions& options = {});

}  // namespace engine
