/*
 * Converts between world positions and screen pixels, and builds the matrices for drawing. Both
 * take their scale from TanHalfFov and aspect, so picking and drawing agree. Cameras enter the
 * world's CameraList when enabled and leave it when disabled, and main searches that list. The
 * screen size is read from the current world at each call, so apart from main, which returns null,
 * the conversions need one.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Keeps points on the camera plane finite instead of dividing by zero.
float SafeDepth(float z) {
    constexpr float MIN_DEPTH = 1e-6f;
    // The sign survives, so a point just behind the camera stays behind: -1e-9 becomes -1e-6.
    if (std::abs(z) >= MIN_DEPTH)
        return z;
    return z < 0 ? -MIN_DEPTH : MIN_DEPTH;
}

// Camera-space direction through a screen point, with z = 1.
Vector3 ViewDirection(Vector2 screen, float tanHalf, float aspect) {
    const World& w = World::Current();
    // Pixels map to -1..1: x = 405 on a screen 540 wide gives 0.5. A screen without size gives the
    // centre.
    float ndcX = w.screenWidth() > 0 ? screen.x / float(w.screenWidth()) * 2 - 1 : 0;
    float ndcY = w.screenHeight() > 0 ? screen.y / float(w.screenHeight()) * 2 - 1 : 0;
    return {ndcX * tanHalf * aspect, ndcY * tanHalf, 1};
}

}  // namespace

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world)
        return nullptr;
    for (const Ref<Camera>& c : world->Service<CameraList>().cameras)
        if (Camera* camera = c.get(); camera && camera->gameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

void Camera::OnEnable() {
    World::Current().Service<CameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& list = World::Current().Service<CameraList>().cameras;
    // References whose camera is gone are dropped in the same pass; the rest keep their order,
    // which main depends on.
    std::erase_if(list, [this](const Ref<Camera>& c) { return c == this || !c; });
}

float Camera::aspect() const {
    const World& w = World::Current();
    if (w.screenWidth() <= 0 || w.screenHeight() <= 0)
        return 1.0f;
    return float(w.screenWidth()) / float(w.screenHeight());
}

float Camera::TanHalfFov() const {
    // A field of view of 0 or 180 degrees (or an authored one beyond) would divide by zero.
    float fov = std::isnan(fieldOfView) ? 60.0f : Mathf::Clamp(fieldOfView, 0.01f, 179.0f);
    float tanHalf = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    const float a = aspect();
    // With minimumAspect 0.5625 on a screen of aspect 0.45 the tangent grows by 1.25, so tangent
    // times aspect, the half width seen, is as at 0.5625. The cap keeps a very narrow screen from
    // pushing the angle to 90 degrees.
    if (minimumAspect > 0 && std::isfinite(minimumAspect) && a < minimumAspect)
        tanHalf = std::min(tanHalf * minimumAspect / a, std::tan(89.5f * Mathf::Deg2Rad));
    return tanHalf;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = t.rotation().Inverse() * (world - t.position());
    float z = SafeDepth(local.z);
    float tanHalf = TanHalfFov();
    float ndcX = local.x / (z * tanHalf * aspect());
    float ndcY = local.y / (z * tanHalf);
    const World& w = World::Current();
    // The true depth is returned, not the adjusted one, so callers can tell a point behind the
    // camera by its negative z.
    return {(ndcX * 0.5f + 0.5f) * float(w.screenWidth()),
            (ndcY * 0.5f + 0.5f) * float(w.screenHeight()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 local = ViewDirection({screen.x, screen.y}, TanHalfFov(), aspect()) * screen.z;
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 dir = ViewDirection(screen, TanHalfFov(), aspect());
    Quaternion r = transform().rotation();
    // The direction has z = 1, so scaling it by nearClipPlane lands exactly on the near plane;
    // normalising first would leave off-centre points short of it.
    return {transform().position() + r * (dir * nearClipPlane), (r * dir).Normalized()};
}

Matrix4 Camera::worldToCameraMatrix() const {
    return Matrix4::TRS(transform().position(), transform().rotation(), Vector3::one()).Inverse();
}

Matrix4 Camera::projectionMatrix() const {
    float f = 1.0f / TanHalfFov();
    float n = nearClipPlane, fa = farClipPlane;
    Matrix4 p;
    p.at(0, 0) = f / aspect();
    p.at(1, 1) = f;
    // Clip w is the camera-space z, as the view is along +Z. After the division z = near gives -1
    // and z = far gives 1, so the two planes must differ.
    p.at(2, 2) = (fa + n) / (fa - n);
    p.at(2, 3) = -2 * fa * n / (fa - n);
    p.at(3, 2) = 1;
    p.at(3, 3) = 0;
    return p;
}

}  // namespace engine
