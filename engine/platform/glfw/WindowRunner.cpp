#include "engine/platform/glfw/WindowRunner.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

bool WindowRunner::Frame() {
    window_.PollEvents();
    if (window_.shouldClose())
        return false;
    if (window_.iconified() != paused_) {
        paused_ = window_.iconified();
        world_.SendApplicationPause(paused_);
    }
    double now = glfwGetTime();
    // A long stall (a dragged window, a breakpoint) must not throw the simulation forward.
    double dt = last_ < 0 ? 1.0 / 60 : std::min(now - last_, 1.0 / 3);
    last_ = now;
    world_.SetScreen(window_.framebufferWidth(), window_.framebufferHeight(),
                     96 * window_.contentScale());
    if (!BeforeStep(dt))
        return false;
    world_.Step(dt);
    window_.SwapBuffers();
    return true;
}

void WindowRunner::Run(const RunLimits& limits) {
    for (long long frames = 0; !limits.Reached(world_.clock().timeAsDouble(), frames); ++frames) {
        double start = glfwGetTime();
        if (!Frame())
            break;
        // No target set means the platform's own, 60: a display without vsync (a virtual one)
        // must not turn the loop into a busy wait.
        int fps = world_.clock().targetFrameRate();
        if (fps <= 0)
            fps = DEFAULT_FRAME_RATE;
        double rest = 1.0 / fps - (glfwGetTime() - start);
        if (rest > 0.0005)
            std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    world_.SendApplicationQuit();
}

}  // namespace engine
