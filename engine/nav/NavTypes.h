#pragma once

namespace engine {
// Registers this module's component types with the type registry.
void RegisterNavTypes();
}  // namespace engine
