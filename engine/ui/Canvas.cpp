/*
 * Works out where a canvas sits and how large it is from the safe area and an optional
 * CanvasScaler. For an overlay, PlaceOnScreen writes these to the canvas's own rectangle and
 * transform; a world-space canvas stays where it is. Enabling adds the canvas to the world's
 * CanvasList and disabling takes it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Find() const {
    // The version is shared by all transforms, so a change anywhere causes one new lookup.
    if (foundAt_ == Transform::hierarchyVersion())
        return;
    foundAt_ = Transform::hierarchyVersion();
    scaler_ = GetComponent<CanvasScaler>();
    rect_ = GetComponent<RectTransform>();
}

Rect Canvas::SafeArea() {
    const World& w = World::Current();
    const ScreenInsets& in = w.safeAreaInsets();
    const float width = float(w.screenWidth()), height = float(w.screenHeight());
    // Insets that leave nothing are ignored rather than folding the canvas to a point.
    if (in.left + in.right >= width || in.top + in.bottom >= height)
        return {0, 0, width, height};
    // Measured from the bottom left: a 1000 by 2000 screen with 100 off the top and 50 off the
    // bottom gives {0, 50, 1000, 1850}.
    return {in.left, in.bottom, width - in.left - in.right, height - in.bottom - in.top};
}

float Canvas::scaleFactor() const {
    Find();
    const CanvasScaler* scaler = scaler_.get();
    const Rect safe = SafeArea();
    return scaler ? scaler->ScaleFactorFor(safe.width, safe.height) : 1.0f;
}

bool Canvas::isRoot() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent, so the canvas does not find itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return worldCamera ? worldCamera.get() : Camera::main();
}

void Canvas::PlaceOnScreen() {
    if (renderMode != RenderMode::ScreenSpaceOverlay)
        return;
    Find();
    RectTransform* rt = rect_.get();
    if (!rt)
        return;
    const Rect safe = SafeArea();
    float s = scaleFactor();
    // In canvas units; the scale set below brings it back to pixels. A 1000 pixel width at scale 2
    // is 500 units.
    Vector2 size{safe.width / s, safe.height / s};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    Transform& t = transform();
    const Vector2 middle = safe.center();
    Vector3 centre{middle.x, middle.y, 0};
    // Written only on change: every rect below re-reads its placement through here.
    if (t.position() != centre || t.rotation() != Quaternion::identity())
        t.SetPositionAndRotation(centre, Quaternion::identity());
    if (t.localScale() != Vector3{s, s, s})
        t.SetLocalScale({s, s, s});
}

void Canvas::OnEnable() {
    number_ = World::Current().Service<EventSystem>().NextCanvasNumber();
    World::Current().Service<CanvasList>().canvases.push_back(this);
}

void Canvas::OnDisable() {
    // Also drops entries whose canvas is gone, and keeps the rest in order.
    std::erase_if(World::Current().Service<CanvasList>().canvases,
                  [&](const Ref<Canvas>& c) { return c == this || !c; });
}

}  // namespace engine
