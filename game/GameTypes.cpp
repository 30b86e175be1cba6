#include "game/GameTypes.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
