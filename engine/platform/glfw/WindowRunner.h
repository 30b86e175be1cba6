#pragma once
// Runs a world in a window: real time, the target frame rate honoured by sleeping, the window's
// pointer as input, and the quit and pause messages on close and minimise. Its FrameFeed adds
// the before-frame hook and scripted input, as in a headless run; script times stay game time.
#include "engine/core/World.h"
#include "engine/platform/FrameFeed.h"
#include "engine/platform/glfw/GlfwWindow.h"

namespace engine {

class WindowRunner : public FrameFeed {
public:
    static constexpr int DEFAULT_FRAME_RATE = 60;
    WindowRunner(World& world, GlfwWindow& window) : FrameFeed(world), window_(window) {}
    // Runs until the window closes, the hook stops it or a limit is reached.
    void Run(const RunLimits& limits);
    // One frame; false once the window is closing or the hook stops the run. The web build calls
    // this from the browser's loop.
    bool Frame();

private:
    GlfwWindow& window_;
    double last_ = -1;
    bool paused_ = false;
};

}  // namespace engine
