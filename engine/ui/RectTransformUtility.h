#pragma once
// Conversions between screen points and points on interface rectangles. `camera` is the one that
// sees the rectangle's canvas; none for a screen-space overlay, where world units are screen
// pixels.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
    // The camera's ray through the screen point; for an overlay, a ray straight along +Z from far
    // in front of the canvas (OVERLAY_RAY_DEPTH units), so that rectangles a little off z = 0 are
    // met too.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screen);
    static constexpr float OVERLAY_RAY_DEPTH = 10000;
    // The point of the rectangle's plane under the screen point (after refreshing its placement).
    // False when the plane is edge-on to the view or lies behind the camera.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screen,
                                                   const Camera* camera, Vector3& world);
    // The same point in the rectangle's local units (its Transform's local x, y).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen,
                                             const Camera* camera);
    // Where a world point appears on the screen, in pixels.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

}  // namespace engine
