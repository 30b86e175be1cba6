#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
}

}  // namespace engine
