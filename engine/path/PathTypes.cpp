#include "engine/path/PathTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterPathTypes() {}

}  // namespace engine
