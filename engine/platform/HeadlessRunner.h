#pragma once
// Runs a world without window, GL or sound: fixed steps of the simulated clock and scripted input.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/ScriptedInput.h"

namespace engine {

struct RunLimits {
    double seconds = -1;    // game time; below 0: no limit
    long long frames = -1;  // below 0: no limit
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, double step = 1.0 / 60.0) : world_(world), step_(step) {}
    void SetScript(ScriptedInput script) { script_ = std::move(script); }
    // Called before each frame; return false to stop (the autoplay bot plays through it).
    void SetBeforeFrame(std::function<bool()> hook) { beforeFrame_ = std::move(hook); }
    // Finds the screen point of a script's named target; none when it cannot be reached now.
    using TargetResolver = std::function<std::optional<Vector2>(ScriptTarget, std::string_view)>;
    void SetTargetResolver(TargetResolver resolver) { resolver_ = std::move(resolver); }
    // Steps until a limit is reached, then sends the quit message.
    void Run(const RunLimits& limits);

private:
    void QueueDueEvents(double frameTime);

    World& world_;
    double step_;
    ScriptedInput script_;
    size_t next_ = 0;
    std::function<bool()> beforeFrame_;
    TargetResolver resolver_;
};

}  // namespace engine
