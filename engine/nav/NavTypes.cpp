#include "engine/nav/NavTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterNavTypes() {}

}  // namespace engine
