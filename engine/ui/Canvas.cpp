#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Find() const {
    if (foundAt_ == Transform::hierarchyVersion())
        return;
    foundAt_ = Transform::hierarchyVersion();
    scaler_ = GetComponent<CanvasScaler>();
    rect_ = GetComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    Find();
    const CanvasScaler* scaler = scaler_.get();
    const World& w = World::Current();
    return scaler ? scaler->ScaleFactorFor(w.screenWidth(), w.screenHeight()) : 1.0f;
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
    const World& w = World::Current();
    float s = scaleFactor();
    Vector2 size{float(w.screenWidth()) / s, float(w.screenHeight()) / s};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    Transform& t = transform();
    Vector3 centre{float(w.screenWidth()) * 0.5f, float(w.screenHeight()) * 0.5f, 0};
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
    std::erase_if(World::Current().Service<CanvasList>().canvases,
                  [&](const Ref<Canvas>& c) { return c == this || !c; });
}

}  // namespace engine
