#pragma once
// A clickable widget. The pointer step clicks it when a press and its release land on it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // A click reaches the listeners only while the button is interactable and live.
    void Click();
    void OnPointerClick(const PointerEventData&) override { Click(); }

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("onClick", onClick);
    }
};

}  // namespace engine
