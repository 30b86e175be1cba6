#pragma once
// Runs a world without window, GL or sound: fixed steps of the simulated clock, fed by the
// before-frame hook and scripted input of its FrameFeed.
#include "engine/core/World.h"
#include "engine/platform/FrameFeed.h"

namespace engine {

class HeadlessRunner : public FrameFeed {
public:
    explicit HeadlessRunner(World& world, double step = 1.0 / 60.0)
        : FrameFeed(world), step_(step) {}
    // Steps until a limit is reached (or the hook stops it), then sends the quit message.
    void Run(const RunLimits& limits);

private:
    double step_;
};

}  // namespace engine
