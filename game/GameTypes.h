#pragma once

namespace game {
// Registers every game component type; call once before loading scenes.
void RegisterGameTypes();
}  // namespace game
