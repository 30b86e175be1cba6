/*
 * Starts an endless tween along the local axis that a switch picks, then leaves all further motion
 * to the tween library.
 */
#include "game/decor/HoverAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void HoverAnimation::Start() {
    const engine::Vector3 p = transform().localPosition();
    engine::Axis axis;
    float from;
    switch (HoverDirection) {
        case game::HoverDirection::Vertical:
            axis = engine::Axis::Y;
            from = p.y;
            break;
        case game::HoverDirection::Horizontal:
            axis = engine::Axis::X;
            from = p.x;
            break;
        case game::HoverDirection::Forward:
            axis = engine::Axis::Z;
            from = p.z;
            break;
        default:
            return;  // a number that names no direction starts nothing
    }
    // The end value is a coordinate, not an offset: from y 10 with HoverDistance 100 the object
    // travels to 210 and back, centred on 110.
    engine::Tweens::LocalMoveAxis(transform(), axis, from + 2 * HoverDistance, Duration)
        .SetSnapping(false)
        .SetDelay(Delay)
        .SetEase(Ease)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace game
