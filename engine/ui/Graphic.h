#pragma once
// The base of everything drawn on a canvas: a colour, and whether the pointer can hit it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
struct Rect;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // hit by the pointer, over its whole rectangle

    // The nearest canvas at or above this object.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

    // Multiplied into `color` when drawn; set by the widget that drives this graphic (a button's
    // tint), so that the authored colour is never lost.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const;

    // Whether the screen point lies on this graphic's rectangle seen through `camera` (none: a
    // screen-space overlay); `world` receives the point hit. A rectangle turned away from the
    // viewer (its +Z toward the camera) is not hit.
    bool Raycast(Vector2 screen, const Camera* camera, Vector3& world) const;
    // The same for a ray, with the rectangle as last refreshed.
    bool RaycastPlaced(const Ray& ray, Vector3& world) const;

protected:
    // The pointer step knows the graphics that are enabled; overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void GraphicFields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

private:
    // What a ray test reads: the ray, the world matrix's x and y axes and translation, the
    // rectangle. The same bits give the same answer.
    struct RayTestInput {
        float values[19];
    };

    // Finds the canvas and rectangle again when the hierarchy changed since they were found.
    void Find() const;
    // The ray test itself, for the world matrix `m` (column-major) and the rectangle `r`.
    static bool RaycastRect(const Ray& ray, const float* m, const Rect& r, Vector3& world);

    Color tint_ = Color::white();
    mutable Ref<Canvas> canvas_;
    mutable Ref<RectTransform> rect_;
    mutable uint64_t foundAt_ = 0;  // the hierarchy version they were found at
    // The last ray test and its answer: the pointer mostly rests over still graphics.
    mutable RayTestInput tested_{};
    mutable bool testedValid_ = false, testedHit_ = false;
    mutable Vector3 testedPoint_;
};

}  // namespace engine
