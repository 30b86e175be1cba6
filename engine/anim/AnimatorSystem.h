#pragma once
// Evaluates every enabled Animator once a frame, in the animation step (after Update, routines and
// tweens, before LateUpdate), by the frame's game time.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

class AnimatorSystem final : public WorldService, public FrameSystem {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t count() const { return live_.size(); }
    void Step() override;

private:
    World& world_;
    // Enabled animators; a slot is cleared when one leaves during a step and reused afterwards.
    std::vector<Animator*> live_;
    bool stepping_ = false;
};

}  // namespace engine
