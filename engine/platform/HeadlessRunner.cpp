/*
 * Limits are checked before each step, so a limit of zero frames still sends the quit message.
 */
#include "engine/platform/HeadlessRunner.h"

namespace engine {

void HeadlessRunner::Run(const RunLimits& limits) {
    for (long long frames = 0; !limits.Reached(world_.clock().timeAsDouble(), frames); ++frames) {
        if (!BeforeStep(step_))
            break;
        world_.Step(step_);
    }
    world_.SendApplicationQuit();
}

}  // namespace engine
