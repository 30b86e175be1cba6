#pragma once
// What the browser test reads of a running game, as JSON text:
//   "state"        scene, frame count, screen, pointer, the record's money, guards, level and
//                  tutorial flag, whether the save file exists, and how many levels were started;
//   "objects"      every active object of the live scenes by path, with its component types and
//                  its screen point;
//   "object NAME"  the first active object with that name or path, with its screen point;
//   "hud"          the screen, its safe-area insets and every live interface element's kind
//                  (target, text, image) and screen rectangle (engine::HudElementRects).
// Screen points come through the main camera (none without one): pixels, origin bottom left, as
// the input uses, and z the distance in front of the camera.
// Anything else is answered with an error field; the text only ever names objects.
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace app {

std::string QueryState(engine::World* world, std::string_view what);

}  // namespace app
