/*
 * Keeps two flags, over_ and down_, from the pointer events and turns them into a tint. Events
 * apply the tint at once, and LateUpdate applies it again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

Color Selectable::CurrentTint() const {
    // The order is the priority: disabled beats pressed, and pressed beats highlighted.
    if (!interactable)
        return colors.disabledColor;
    if (isPressed())
        return colors.pressedColor;
    // A press dragged off the widget fails both tests and shows the normal colour until the
    // pointer returns.
    if (over_)
        return colors.highlightedColor;
    return colors.normalColor;
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.get())
        g->SetTint(CurrentTint());
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Both flags are dropped so that the widget does not come back looking hovered or pressed.
    over_ = down_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    over_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    over_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    down_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    down_ = false;
    ApplyTint();
}

}  // namespace engine
