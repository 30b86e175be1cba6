#pragma once
// Sets up the engine for the game and runs it as the command line asks.
#include "app/Options.h"

namespace app {

// Exit status: 0 done, 1 broken assets or no window, 2 a wrong flag or script.
int Run(const Options& options);

}  // namespace app
