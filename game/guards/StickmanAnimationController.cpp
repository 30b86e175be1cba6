/*
 * Drives the walk parameter through an Animator that Anim() looks up and caches, so SetWalkState
 * also works before Start has run.
 */
#include "game/guards/StickmanAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/guards/AnimationKeys.h"

namespace game {

void StickmanAnimationController::Start() {
    if (!Anim())
        engine::Log::Error(LogPrefix() +
                           "anim: no Animator on the guard or below; the guard does not animate");
}

engine::Animator* StickmanAnimationController::Anim() {
    if (!anim)
        anim = GetComponentInChildren<engine::Animator>();
    return anim.get();
}

void StickmanAnimationController::SetWalkState(float walk) {
    engine::Animator* animator = Anim();
    // StickmanBase::Update asks for 0 on every frame a guard stands still; this test turns those
    // repeats into plain reads.
    if (animator && animator->GetFloat(AnimationKeys::WALK) != walk)
        animator->SetFloat(AnimationKeys::WALK, walk);
}

}  // namespace game
