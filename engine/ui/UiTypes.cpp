#include "engine/ui/UiTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

void RegisterUiTypes() {}

}  // namespace engine
