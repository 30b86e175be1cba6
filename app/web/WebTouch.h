#pragma once
// Touches on the canvas as the primary pointer: the first finger down presses it, moves it and
// lifts it; other fingers are left out. The touch events are consumed, so the browser sends no
// mouse events after them (with GLFW's own touch handling switched off, a tap arrives once, where
// it was); the mouse stays with GLFW for desktop browsers.
#include <emscripten/html5.h>

#include "engine/core/Input.h"
#include "engine/platform/glfw/GlfwWindow.h"

namespace app {

class WebTouch {
public:
    static constexpr const char* CANVAS = "#canvas";

    void Attach(engine::InputState& input, const engine::GlfwWindow& window);

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    void Handle(int type, const EmscriptenTouchEvent& event);
    // Whether `finger` is among the touches on the screen.
    static bool Holds(const EmscriptenTouchEvent& event, long finger);
    // CSS pixels of the canvas to framebuffer pixels, origin bottom left.
    engine::Vector2 ToPixels(const EmscriptenTouchPoint& point) const;

    engine::InputState* input_ = nullptr;
    const engine::GlfwWindow* window_ = nullptr;
    long finger_ = 0;
    bool down_ = false;
};

}  // namespace app
