#pragma once
// The base of widgets the player presses: the interactable flag and the colour tint it shows on its
// target graphic (normal, highlighted under the pointer, pressed, disabled).
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V>
    void Fields(V& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the first graphic on this object when left empty
    ColorBlock colors;

    // Pressed and still under the pointer.
    bool isPressed() const { return down_ && over_; }
    // The tint for the current state; applied to the target graphic every LateUpdate, so it follows
    // changes of `interactable` made by game code.
    Color CurrentTint() const;

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    template <class V>
    void SelectableFields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("colors", colors);
    }

private:
    void ApplyTint();

    bool over_ = false;
    bool down_ = false;
};

}  // namespace engine
