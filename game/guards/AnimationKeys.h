#pragma once
// The animator parameters the game drives, by their hashed names.
#include <cstdint>

#include "engine/anim/Animator.h"

namespace game {

struct AnimationKeys {
    static constexpr int32_t WALK = engine::Animator::StringToHash("Walk");
    static constexpr int32_t IDLE = engine::Animator::StringToHash("Idle");
    static constexpr int32_t UPGRADE_PANEL_OPEN = engine::Animator::StringToHash("Upgrade_UI_Open");
    static constexpr int32_t UPGRADE_PANEL_CLOSE =
        engine::Animator::StringToHash("Upgrade_UI_Close");
};

}  // namespace game
