#pragma once
// The authored content checked against itself: the built-in record's tables against the level
// scenes that index them, and each level scene's pieces against each other.
#include "engine/core/World.h"
#include "game/state/GameData.h"

namespace app {

// Builds each level scene of the build list aside (nothing wakes) and logs every problem as
// "file: object/path: Component.field: what is wrong". Returns the number of problems; a level
// scene that does not build counts as one (the loader logs why).
int CheckContent(engine::World& world, const game::GameData& record);

}  // namespace app
