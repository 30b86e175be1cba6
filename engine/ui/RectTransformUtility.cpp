/*
 * Casts a screen point as a ray, meets it with the rectangle's plane, takes the hit into local
 * units and tests it against the rectangle. Each method builds on the one before, and a miss comes
 * back as false with the output left unwritten. Without a camera, world x and y are used directly
 * as pixels.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screen) {
    if (camera)
        return camera->ScreenPointToRay(screen);
    return {{screen.x, screen.y, -OVERLAY_RAY_DEPTH}, Vector3::forward()};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screen,
                                                              const Camera* camera,
                                                              Vector3& world) {
    rect.Refresh();
    Ray ray = ScreenPointToRay(camera, screen);
    const Transform& t = rect.transform();
    Vector3 normal = t.forward();
    float facing = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(facing) < 1e-6f)
        return false;
    // An overlay ray starts at z = -10000, so an unrotated rectangle at z = 5 gives 10005 / 1. The
    // sign of facing cancels out, so a plane seen from behind is met as well.
    float distance = Vector3::Dot(t.position() - ray.origin, normal) / facing;
    if (distance < 0)
        return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen,
                                                              const Camera* camera,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world))
        return false;
    Vector3 p = rect.transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    // Points exactly on an edge count as inside.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) &&
           rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera)
        return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
