/*
 * Sets the shared hover flag on enter and clears it on exit, with a debug line each time.
 */
#include "game/hud/UIUtilities.h"

#include "engine/core/Log.h"

namespace game {

void UIUtilities::OnPointerEnter(const engine::PointerEventData&) {
    mouse_over = true;
    engine::Log::Debug("sa");
}

void UIUtilities::OnPointerExit(const engine::PointerEventData&) {
    mouse_over = false;
    engine::Log::Debug("as");
}

}  // namespace game
