#pragma once
// A perspective camera over the whole screen. It looks along its object's +Z; screen points are in
// pixels with the origin at the bottom left, as in Input.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees; used within [0.01, 179]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Width over height the view is framed for; on a narrower screen the vertical view widens so
    // the width seen stays that of this aspect (a tall phone sees more above and below, not less
    // to the sides). 0 keeps the vertical view fixed.
    float minimumAspect = 0;

    // The first enabled camera, in order of enabling, whose object is tagged "MainCamera"; or none.
    static Camera* main();

    // Width over height of the world's screen.
    float aspect() const;
    // x, y in pixels; z is the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse: z of `screen` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const {
        return ScreenPointToRay(Vector2{screen.x, screen.y});
    }

    // For renderers: world to camera space (no scale), and camera space to GL clip space.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    template <class V>
    void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("minimumAspect", minimumAspect);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Of the vertical view on the world's screen, after minimumAspect.
    float TanHalfFov() const;
};

// The enabled cameras of a world, in order of enabling.
class CameraList : public WorldService {
public:
    explicit CameraList(World&) {}
    std::vector<Ref<Camera>> cameras;
};

}  // namespace engine
