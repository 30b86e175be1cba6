/*
 * Starts one endless rotation tween towards the current local angles with Distance added to one of
 * them.
 */
#include "game/decor/RotationAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void RotationAnimation::Start() {
    // Starting from the current angles keeps the other two as placed: (10, 20, 30) with Y and
    // Distance 360 gives (10, 380, 30).
    engine::Vector3 target = transform().localEulerAngles();
    switch (RotationDirection) {
        case game::RotationDirection::X:
            target.x += Distance;
            break;
        case game::RotationDirection::Y:
            target.y += Distance;
            break;
        case game::RotationDirection::Z:
            target.z += Distance;
            break;
        default:
            return;  // a number that names no axis starts nothing
    }
    engine::Tweens::LocalRotate(transform(), target, Duration, RotateMode)
        .SetDelay(Delay)
        .SetEase(Ease)
        .SetLoops(-1, LoopType);
}

}  // namespace game
