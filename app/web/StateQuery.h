#pragma once
// What the browser test reads of a running game, as JSON text:
//   "state"        scene, frame count, screen, pointer, the record's money, guards, level and
//                  tutorial flag, whether the save file exists, and how many levels were started;
//   "object NAME"  where an active object (named by name or path) is on screen, through the main
//                  camera: pixels, origin bottom left, as the input uses.
// Anything else is answered with an error field; the text only ever names objects.
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace app {

std::string QueryState(engine::World* world, std::string_view what);

}  // namespace app
