#pragma once
// Moves its object back and forth along one local axis, endlessly: from where it was placed to
// twice HoverDistance further along the positive axis and back.
#include <span>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace game {

enum class HoverDirection { Vertical = 0, Horizontal = 1, Forward = 2 };

inline constexpr const char* HOVER_DIRECTION_NAMES[] = {"Vertical", "Horizontal", "Forward"};

class HoverAnimation : public engine::Component {
public:
    game::HoverDirection HoverDirection = game::HoverDirection::Vertical;
    engine::Ease Ease = engine::Ease::Linear;
    float Duration = 1;         // one leg, seconds
    float HoverDistance = 100;  // half the travel, in local units
    float Delay = 0;            // before the first leg, seconds

    template <class V>
    void Fields(V& v) {
        v("HoverDirection", HoverDirection);
        v("Ease", Ease);
        v("Duration", Duration);
        v("HoverDistance", HoverDistance);
        v("Delay", Delay);
    }

protected:
    void Start() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::HoverDirection> {
    static constexpr std::span<const char* const> names{game::HOVER_DIRECTION_NAMES};
};
