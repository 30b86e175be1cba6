#pragma once
// The game in a browser page: the canvas's WebGL 2 context at the page's pixel ratio, touches,
// sound, the page's visibility and the browser's frame loop.
#include <emscripten/html5.h>

#include <memory>

#include "app/web/WebTouch.h"
#include "engine/core/World.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/platform/glfw/WindowRunner.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/RenderSystem.h"

namespace app {

class WebGame {
public:
    // Opens the canvas, loads the first scene and hands the frame loop to the browser. False when
    // the game cannot run here; the page then says why.
    bool Start();
    engine::World* world() { return world_.get(); }
    // Of the last frame drawn: draw calls (the interface's included) and samples per pixel (0:
    // drawn straight to the canvas).
    int drawCalls() const { return render_ ? render_->drawCalls() : 0; }
    int samples() const { return render_ ? render_->samples() : 0; }

private:
    // A frame comes no sooner than this part of the target frame time after the last one: a
    // 120 Hz display then steps a 60 fps game on every other call, a 90 Hz display on every call.
    static constexpr double EARLIEST_FRAME = 0.6;
    static constexpr int BOOT_SCENE = 0;
    static constexpr int SAMPLES =
        4;  // below two pixels per CSS pixel  // waits for the kit, then opens the saved level

    static void Frame(void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    // The canvas's backing store (its CSS size times the page's pixel ratio, which caps the
    // device's) and the safe area's insets in the same pixels.
    void FitCanvas();

    std::unique_ptr<engine::World> world_;
    engine::FontAtlas font_;
    engine::GlfwWindow window_;
    engine::GlRenderer renderer_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::WindowRunner> runner_;
    WebTouch touch_;
    double lastFrame_ = 0;  // seconds
    bool shown_ = false;
};

}  // namespace app
