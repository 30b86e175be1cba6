#pragma once
// What every runner does before a frame, headless or in a window: the before-frame hook (the
// autoplay bot plays through it) and the scripted input whose time the frame reaches. The runners
// differ only in where the step comes from: a fixed one, or the real time since the last frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/ScriptedInput.h"

namespace engine {

struct RunLimits {
    double seconds = -1;    // game time; below 0: no limit
    long long frames = -1;  // below 0: no limit

    bool Reached(double time, long long framesRun) const {
        return (seconds >= 0 && time >= seconds - 1e-9) || (frames >= 0 && framesRun >= frames);
    }
};

class FrameFeed {
public:
    explicit FrameFeed(World& world) : world_(world) {}
    void SetScript(ScriptedInput script) {
        script_ = std::move(script);
        next_ = 0;
    }
    // Called before each frame; return false to stop the run.
    void SetBeforeFrame(std::function<bool()> hook) { beforeFrame_ = std::move(hook); }
    // Finds the screen point of a script's named target; none when a finger cannot reach it now,
    // with `why` saying so.
    using TargetResolver =
        std::function<std::optional<Vector2>(ScriptTarget, std::string_view, std::string& why)>;
    void SetTargetResolver(TargetResolver resolver) { resolver_ = std::move(resolver); }

    // Before a step of `dt` seconds: runs the hook, then queues the script's events that belong to
    // this frame (the first whose game time reaches them). False when the hook asks to stop or a
    // quit signal came (QuitSignal).
    bool BeforeStep(double dt);

protected:
    World& world_;

private:
    void QueueDueEvents(double frameTime);

    ScriptedInput script_;
    size_t next_ = 0;
    std::function<bool()> beforeFrame_;
    TargetResolver resolver_;
};

}  // namespace engine
