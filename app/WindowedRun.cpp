/*
 * Sets up font, window, renderer and render system in that order, loads scene 0, hands the runner
 * to the feed and plays. Each step returns early on failure, and the locals are then destroyed in
 * reverse order.
 */
#include "app/WindowedRun.h"

#include "app/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/platform/glfw/WindowRunner.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Png.h"
#include "engine/render/gl/RenderSystem.h"

namespace app {

int RunInWindow(engine::World& world, const Options& options,
                const std::function<void(engine::FrameFeed&)>& feed) {
    engine::FontAtlas font;
    std::string error;
    if (!font.Load(FONT, error)) {
        engine::Log::Error(error);
        return 1;
    }
    engine::GlfwWindow window;
    // A missing window has its own result, so a caller can tell it from the other failures, which
    // return 1.
    if (!window.Open({}, world.input()))
        return NO_WINDOW;
    engine::GlRenderer renderer;
    if (!renderer.Init())
        return 1;
    engine::RenderSystem render(world, renderer);
    if (!render.Init(font))
        return 1;
    render.SetShowStats(options.stats);
    // The callback holds render by reference, so it is valid only during this call.
    window.SetOnKeyPress([&](int key) {
        if (key == engine::GlfwWindow::KEY_F3)
            render.ToggleStats();
    });
    if (!world.scenes().LoadSceneNow(0))
        return 1;
    engine::WindowRunner runner(world, window);
    feed(runner);
    runner.Run({options.seconds, options.frames});
    if (!options.screenshotFile.empty()) {
        // The back buffer is undefined after a swap: draw the last frame once more and read it.
        world.Step(0);
        // Pixels are read at framebuffer size, which can exceed the window's size on dense
        // displays.
        int w = window.framebufferWidth(), h = window.framebufferHeight();
        if (!engine::WritePng(options.screenshotFile, w, h, renderer.ReadPixels(w, h)))
            return 1;
    }
    return 0;
}

}  // namespace app
