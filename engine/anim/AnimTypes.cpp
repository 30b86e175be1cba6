#include "engine/anim/AnimTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterAnimTypes() {}

}  // namespace engine
