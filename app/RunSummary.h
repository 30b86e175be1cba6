#pragma once
// What a run played, for a person to read at its end: the level, the money, the cars served, the
// areas bought, the game time, the frames and the wall time.
#include <chrono>
#include <optional>
#include <string>

#include "app/BalanceObserver.h"
#include "engine/core/World.h"

namespace app {

class RunSummary {
public:
    RunSummary() : start_(std::chrono::steady_clock::now()) {}
    // Once before every frame.
    void Observe(engine::World& world);
    // A few lines, each ending in a newline.
    std::string Text(engine::World& world) const;

private:
    std::chrono::steady_clock::time_point start_;
    std::optional<LevelObserver> level_;  // the level being played
    int earlierPayouts_ = 0;              // on the levels before it
};

}  // namespace app
