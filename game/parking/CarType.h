#pragma once
// The kind of a parking area and of the cars sent to it.
#include <span>

#include "engine/core/Fields.h"

namespace game {

enum class CarType { Standart = 0, Electrical = 1, Bus = 2 };

inline constexpr const char* CAR_TYPE_NAMES[] = {"Standart", "Electrical", "Bus"};

// What one car served under guard pays, as a multiple of the base reward.
constexpr float RewardMultiplier(CarType type) {
    switch (type) {
        case CarType::Electrical:
            return 1.5f;
        case CarType::Bus:
            return 2;
        default:
            return 1;
    }
}

}  // namespace game

template <>
struct engine::EnumNames<game::CarType> {
    static constexpr std::span<const char* const> names{game::CAR_TYPE_NAMES};
};
