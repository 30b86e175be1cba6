#pragma once
// A window with an OpenGL ES 3 context, through GLFW (desktop, and emscripten's GLFW on the web).
// Pointer events arrive in framebuffer pixels with the origin at the bottom left.
#include <functional>
#include <string>

#include "engine/core/Input.h"

struct GLFWwindow;

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Car Park";
    bool visible = true;
    // The renderer smooths edges in a multisampled target of its own (a window's samples are
    // not honoured everywhere); a window asked for samples is drawn into directly.
    int samples = 0;
};

class GlfwWindow {
public:
    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // False, with the reason logged, when there is no display or no GL ES 3 context.
    bool Open(const WindowOptions& options, InputState& input);
    bool shouldClose() const;
    bool iconified() const { return iconified_; }
    void PollEvents();
    void SwapBuffers();
    int framebufferWidth() const { return fbWidth_; }
    int framebufferHeight() const { return fbHeight_; }
    float contentScale() const;
    // Called with the key code (GLFW's) of every key pressed, for debugging keys.
    void SetOnKeyPress(std::function<void(int key)> onKey) { onKey_ = std::move(onKey); }
    static constexpr int KEY_F3 = 292;

private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    Vector2 ToPixels(double x, double y) const;

    GLFWwindow* window_ = nullptr;
    InputState* input_ = nullptr;
    std::function<void(int)> onKey_;
    int fbWidth_ = 0, fbHeight_ = 0;
    bool iconified_ = false;
    bool initialised_ = false;
};

}  // namespace engine
