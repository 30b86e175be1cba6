#pragma once
// The phase of a car, from its creation to its removal.
#include <span>

#include "engine/core/Fields.h"

namespace game {

enum class CarState { InPark = 0, Leaving = 1, Going = 2 };

inline constexpr const char* CAR_STATE_NAMES[] = {"InPark", "Leaving", "Going"};

}  // namespace game

template <>
struct engine::EnumNames<game::CarState> {
    static constexpr std::span<const char* const> names{game::CAR_STATE_NAMES};
};
