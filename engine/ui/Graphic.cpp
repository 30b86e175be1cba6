#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

bool Graphic::Raycast(Vector2 screen, const Camera* camera, Vector3& world) const {
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screen, camera, world))
        return false;
    Vector3 local = rt->transform().InverseTransformPoint(world);
    return rt->rect().Contains({local.x, local.y});
}

}  // namespace engine
