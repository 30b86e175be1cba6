#pragma once
// The game in a window: GLFW, the GL ES 3 renderer, real time.
#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

constexpr int NO_WINDOW = -1;

// Loads the first scene and plays until the window closes (or --seconds pass); NO_WINDOW when no
// window can be opened here.
int RunInWindow(engine::World& world, const Options& options);

}  // namespace app
