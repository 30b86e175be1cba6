/*
 * Keeps the list of enabled animators and evaluates them by the frame's delta time when the world
 * runs its animation phase. Each animator stores its own index in the list, so removal needs no
 * search. Evaluating one may add or remove others, so Step walks by index and closes the gaps
 * afterwards.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    world_.AddFrameSystem(FramePhase::Animation, this);
}

AnimatorSystem::~AnimatorSystem() {
    world_.RemoveFrameSystem(FramePhase::Animation, this);
}

void AnimatorSystem::Add(Animator& animator) {
    animator.systemSlot_ = int(live_.size());
    live_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    if (animator.systemSlot_ < 0)
        return;
    size_t slot = size_t(animator.systemSlot_);
    animator.systemSlot_ = -1;
    // Moving the last entry here mid-step could make the loop skip it, so the slot is only
    // emptied.
    if (stepping_) {
        live_[slot] = nullptr;
        return;
    }
    live_[slot] = live_.back();
    if (live_[slot])
        live_[slot]->systemSlot_ = int(slot);
    live_.pop_back();
}

void AnimatorSystem::Step() {
    float dt = world_.clock().deltaTime();
    stepping_ = true;
    // Animators enabled by a curve during the step join at the end and play this frame too.
    for (size_t i = 0; i < live_.size(); ++i)
        if (Animator* a = live_[i])
            a->Evaluate(dt);
    stepping_ = false;
    // Closes the gaps in order: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    size_t n = 0;
    for (Animator* a : live_)
        if (a) {
            a->systemSlot_ = int(n);
            live_[n++] = a;
        }
    live_.resize(n);
}

}  // namespace engine
