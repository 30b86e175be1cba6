/*
 * Fits an orthographic light-space box around the ground in view. The four screen corners are
 * projected to the ground, doubled at caster height and measured in the light's axes; the box is
 * then snapped to texels and turned into a matrix. ShadowMapSize picks the map's side separately.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Matrix4 LookFrom(Vector3 eye, Vector3 forward) {
    // The up vector must not run parallel to the view direction, so a nearly vertical light uses
    // the forward axis.
    Quaternion r = Quaternion::LookRotation(
        forward, std::abs(forward.y) > 0.99f ? Vector3::forward() : Vector3::up());
    return Matrix4::TRS(eye, r, Vector3::one()).Inverse();
}

// Where the ray through a screen corner meets the ground, or the point `most` along the ground
// when it meets it farther away or never.
Vector3 GroundPoint(Vector3 near, Vector3 far, Vector3 eye, float most) {
    Vector3 d = far - near;
    Vector3 hit = far;
    // From height 10 to -10 the ray meets the ground at half its length. The factor may exceed 1
    // when the far plane ends above the ground.
    if (d.y < -1e-6f && near.y > 0)
        hit = near + d * (-near.y / d.y);
    Vector3 flat{hit.x - eye.x, 0, hit.z - eye.z};
    float length = flat.Magnitude();
    if (length > most || !(d.y < -1e-6f && near.y > 0))
        hit = Vector3{eye.x, 0, eye.z} + (length > 1e-6f ? flat * (most / length) : Vector3{});
    return {hit.x, 0, hit.z};
}
}  // namespace

Matrix4 FitShadowToView(const Matrix4& clipToWorld, Vector3 lightDir, const ShadowFitOptions& o) {
    Vector3 dir = lightDir.Normalized();
    // Clip z of -1 is the near plane, so its centre stands in for the eye.
    Vector3 eye = clipToWorld.MultiplyPoint({0, 0, -1});
    Vector3 points[8];
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        Vector3 n = clipToWorld.MultiplyPoint({corners[i][0], corners[i][1], -1});
        Vector3 f = clipToWorld.MultiplyPoint({corners[i][0], corners[i][1], 1});
        points[i] = GroundPoint(n, f, eye, o.maxDistance);
        points[i + 4] = points[i] + Vector3{0, o.casterHeight, 0};
    }
    Matrix4 rotation = LookFrom({}, dir);
    // Inverted limits, so the first point replaces them.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vector3 p : points) {
        Vector3 q = rotation.MultiplyPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    // A square box keeps texels square; its centre moves in whole texels.
    float half = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f}) * 0.5f + 0.5f;
    // An extent of 60 gives half = 30.5 and, at 2048 texels, a step of about 0.03. The extra 0.5
    // on each side covers what rounding the centre down shifts.
    float texel = 2 * half / float(std::max(o.mapSize, 1));
    float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    // Starting before the nearest point lets casters between the light and the view into the map.
    Vector3 start = rotation.Inverse().MultiplyPoint({cx, cy, lo.z - o.reachBehind});
    float depth = hi.z - lo.z + o.reachBehind + 1;
    Matrix4 ortho;
    ortho.at(0, 0) = 1 / half;
    ortho.at(1, 1) = 1 / half;
    // Maps depths 0 to `depth` onto -1 to 1.
    ortho.at(2, 2) = 2 / depth;
    ortho.at(2, 3) = -1;
    return ortho * LookFrom(start, dir);
}

int ShadowMapSize(int width, int height) {
    const int longer = std::max(width, height);
    int size = MIN_SHADOW_MAP;
    // A longer side of 2400 gives 2048, one of 1280 stays at 1024.
    while (size * 2 <= longer && size < MAX_SHADOW_MAP)
        size *= 2;
    return size;
}

}  // namespace engine
