#pragma once
// Turns its object about one local axis, endlessly: Distance degrees added to one local Euler
// angle per loop. The defaults give one steady turn about local y per second.
#include <span>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

enum class RotationDirection { X = 0, Y = 1, Z = 2 };

inline constexpr const char* ROTATION_DIRECTION_NAMES[] = {"X", "Y", "Z"};

class RotationAnimation : public engine::Component {
public:
    game::RotationDirection RotationDirection = game::RotationDirection::Y;
    engine::RotateMode RotateMode = engine::RotateMode::FastBeyond360;
    engine::Ease Ease = engine::Ease::Linear;
    engine::LoopType LoopType = engine::LoopType::Restart;
    float Distance = 360;  // degrees added to the chosen angle
    float Duration = 1;    // one loop, seconds
    float Delay = 0;       // before the first loop, seconds

    template <class V>
    void Fields(V& v) {
        v("RotationDirection", RotationDirection);
        v("RotateMode", RotateMode);
        v("Ease", Ease);
        v("LoopType", LoopType);
        v("Distance", Distance);
        v("Duration", Duration);
        v("Delay", Delay);
    }

protected:
    void Start() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::RotationDirection> {
    static constexpr std::span<const char* const> names{game::ROTATION_DIRECTION_NAMES};
};
