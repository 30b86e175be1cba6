#pragma once
// Sets up the engine for the game and runs it as the command line asks.
#include <memory>

#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

// Registers the engine's and the game's types (once), reads the materials and makes a world with
// the build list; null when the materials or the build list cannot be read (reported).
std::unique_ptr<engine::World> MakeGameWorld();

// Exit status: 0 done (also after SIGTERM or SIGINT, once saved), 1 broken assets or no window,
// 2 a wrong flag or script, or a data folder that cannot be used or that another game holds.
int Run(const Options& options);

}  // namespace app
