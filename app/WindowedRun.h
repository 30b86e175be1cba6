#pragma once
// The game in a window: GLFW, the GL ES 3 renderer, real time.
#include <functional>

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/platform/FrameFeed.h"

namespace app {

constexpr int NO_WINDOW = -1;

// Loads the first scene and plays until the window closes (or --seconds or --frames pass), with the
// runner given to `feed` first (script, bot); NO_WINDOW when no window can be opened here.
int RunInWindow(engine::World& world, const Options& options,
                const std::function<void(engine::FrameFeed&)>& feed);

}  // namespace app
