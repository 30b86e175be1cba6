#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterRenderTypes() {}

}  // namespace engine
