#include "engine/ui/UiTypes.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Text>("Text");
}

}  // namespace engine
