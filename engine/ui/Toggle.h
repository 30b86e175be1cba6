#pragma once
// An on/off switch. A click flips it; `graphic` (the check mark) is shown while it is on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Tells the listeners when the state changes.
    void SetIsOn(bool on);
    // Shows a state without telling anyone, e.g. a stored setting at start.
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData&) override;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("isOn", isOn_);
        v("graphic", graphic);
        v("onValueChanged", onValueChanged);
    }
    // Lets a second switch showing the same setting follow this one through an authored binding.
    static void Operations(auto& r) { r("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify); }

protected:
    void OnEnable() override;

private:
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace engine
