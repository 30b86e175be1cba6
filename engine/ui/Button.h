#pragma once
// A clickable widget. Pointer handling calls Click when a press and release land on it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;

    // A click reaches the listeners only while the button is interactable and live.
    void Click();

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
        v("onClick", onClick);
    }
};

}  // namespace engine
