#pragma once
// Where the shadow map looks: a light-space box around the part of the ground the camera sees,
// so that the map's texels are spent where the player looks, not on the whole level.
#include "engine/core/Math.h"

namespace engine {

// The shadow map's side for a target of `width` x `height` pixels: the largest power of two not
// above the longer side, within [MIN_SHADOW_MAP, MAX_SHADOW_MAP]. The map spans the ground in
// view, so a texel covers one to two pixels (the soft filter hides the difference), and a
// phone's screen no longer pays for a map larger than itself.
constexpr int MIN_SHADOW_MAP = 1024;
constexpr int MAX_SHADOW_MAP = 2048;
int ShadowMapSize(int width, int height);

struct ShadowFitOptions {
    float maxDistance = 60;  // how far along the ground from the camera shadows reach
    float casterHeight = 4;  // the tallest thing that casts a shadow into view
    float reachBehind = 40;  // room towards the light for casters out of view
    int mapSize =
        MAX_SHADOW_MAP;  // texels, for snapping: the box moves in whole texels, no shimmer
};

// World to the shadow map's clip space for a directional light shining along `lightDir`, given
// the camera's clip-to-world matrix (the inverse of projection x view). The ground is y = 0.
Matrix4 FitShadowToView(const Matrix4& clipToWorld, Vector3 lightDir,
                        const ShadowFitOptions& options = {});

}  // namespace engine
