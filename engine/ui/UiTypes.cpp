#include "engine/ui/UiTypes.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

Object* RectOf(GameObject& go) {
    return go.GetComponent<RectTransform>();
}

// Placed at once, so the Transform shows the new place to whoever reads it in the same frame.
template <float Vector2::*Axis>
void SetAnchored(Object& o, float v) {
    auto& rect = static_cast<RectTransform&>(o);
    rect.anchoredPosition.*Axis = v;
    rect.Refresh();
}

// Clips move a rectangle by its anchored position, so a piece anchored to an edge slides the same
// way on every screen shape.
void RegisterAnchoredPosition() {
    AnimatedProperties::Register(
        {"RectTransform.anchoredPosition.x", RectOf,
         [](Object& o) { return static_cast<RectTransform&>(o).anchoredPosition.x; },
         SetAnchored<&Vector2::x>});
    AnimatedProperties::Register(
        {"RectTransform.anchoredPosition.y", RectOf,
         [](Object& o) { return static_cast<RectTransform&>(o).anchoredPosition.y; },
         SetAnchored<&Vector2::y>});
}

}  // namespace

void RegisterUiTypes() {
    RegisterAnchoredPosition();
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<LookAtConstraint>("LookAtConstraint");
    // Not a component of its own, but fields refer to it (a button's target graphic).
    RefKindStorage<Graphic>().typeName = "Graphic";
}

}  // namespace engine
