#pragma once
// The guard's animation: its walk parameter, written only when it changes.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class StickmanAnimationController : public engine::Component {
public:
    // The guard's animator, on its object or below; looked up on first use when left empty.
    engine::Ref<engine::Animator> anim;

    engine::Animator* Anim();
    // 1 while walking, 0 once arrived.
    void SetWalkState(float walk);

    template <class V>
    void Fields(V& v) {
        v("anim", anim);
    }
    static void Operations(auto& r) {
        r("SetWalkState", &StickmanAnimationController::SetWalkState);
    }

protected:
    // The check waits for Start: when a copy wakes, its children are not yet active.
    void Start() override;
};

}  // namespace game
