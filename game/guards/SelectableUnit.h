#pragma once
// The guard's entry in the selection registry and its selection box.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class SelectableUnit : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectBox;  // a child shown while the guard is selected

    void Select();
    void DeSelect();

    template <class V>
    void Fields(V& v) {
        v("selectBox", selectBox);
    }
    static void Operations(auto& r) {
        r("Select", &SelectableUnit::Select);
        r("DeSelect", &SelectableUnit::DeSelect);
    }

protected:
    void Awake() override;
    // Enters the guard as free before its first frame.
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
