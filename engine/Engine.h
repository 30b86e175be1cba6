#pragma once

namespace engine {
// Registers the component types of every engine module; call once before loading scenes.
void RegisterEngineTypes();
}  // namespace engine
