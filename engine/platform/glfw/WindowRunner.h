#pragma once
// Runs a world in a window: real time, the target frame rate honoured by sleeping, the window's
// pointer as input, and the quit and pause messages on close and minimise.
#include "engine/core/World.h"
#include "engine/platform/glfw/GlfwWindow.h"

namespace engine {

class WindowRunner {
public:
    static constexpr int DEFAULT_FRAME_RATE = 60;
    WindowRunner(World& world, GlfwWindow& window) : world_(world), window_(window) {}
    // Runs until the window closes or `seconds` of game time have passed (below 0: no limit).
    void Run(double seconds);
    // One frame; false once the window is closing. The web build calls this from the browser's
    // loop.
    bool Frame();

private:
    World& world_;
    GlfwWindow& window_;
    double last_ = -1;
    bool paused_ = false;
};

}  // namespace engine
