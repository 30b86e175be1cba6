/*
 * Opens a window with an OpenGL ES 3.0 context and turns GLFW's C callbacks into changes on the
 * object that owns it. Open stores that object in the window's user pointer, and the callbacks
 * read it back from there. While PollEvents runs, pointer events are queued on the InputState
 * given to Open, and the framebuffer size and minimised state are written to members that the
 * getters return. Open must succeed before SwapBuffers is called.
 */
#include "engine/platform/glfw/GlfwWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"

namespace engine {

// The header repeats this number so that its users need not include GLFW; the build stops if the
// two ever differ.
static_assert(GlfwWindow::KEY_F3 == GLFW_KEY_F3);

namespace {
void OnGlfwError(int code, const char* text) {
    Log::Error("GLFW error " + std::to_string(code) + ": " + text);
}
}  // namespace

GlfwWindow::~GlfwWindow() {
    // The window goes before the library, since glfwTerminate would leave the handle dangling. A
    // failed Open is cleaned up here too.
    if (window_)
        glfwDestroyWindow(window_);
    if (initialised_)
        glfwTerminate();
}

bool GlfwWindow::Open(const WindowOptions& options, InputState& input) {
    // Only the address is kept, so the input must outlive event polling.
    input_ = &input;
    // GLFW accepts this call before glfwInit, so errors from the initialisation itself are logged
    // as well.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("no display for a window (try --headless)");
        return false;
    }
    initialised_ = true;
    // Hints affect only windows created after them, so they all precede glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#ifndef __EMSCRIPTEN__
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_SAMPLES, options.samples);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    window_ =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window_) {
        Log::Error("could not open a window with an OpenGL ES 3.0 context");
        return false;
    }
    glfwMakeContextCurrent(window_);
    // The swap interval belongs to the current context, so it follows glfwMakeContextCurrent.
    glfwSwapInterval(1);
    // Set before the callbacks are, because they use this pointer without a null check.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
    glfwSetWindowIconifyCallback(window_, OnIconify);
    glfwSetKeyCallback(window_, OnKey);
    // The size callback reports changes only, so the first size is read here.
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
    return true;
}

bool GlfwWindow::shouldClose() const {
    return !window_ || glfwWindowShouldClose(window_);
}
void GlfwWindow::PollEvents() {
    glfwPollEvents();
}
void GlfwWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}

float GlfwWindow::contentScale() const {
#ifdef __EMSCRIPTEN__
    // This emscripten's GLFW has no content scale: it is the backing store's pixels per CSS pixel,
    // which the page may keep below the device's pixel ratio.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth <= 0 || fbWidth_ <= 0)
        return float(emscripten_get_device_pixel_ratio());
    return float(fbWidth_ / cssWidth);
#else
    float x = 1, y = 1;
    if (window_)
        glfwGetWindowContentScale(window_, &x, &y);
    return x;
#endif
}

Vector2 GlfwWindow::ToPixels(double x, double y) const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    // With a 540x960 window over a 1080x1920 framebuffer both factors are 2, and the cursor at
    // (100, 200) from the top left becomes (200, 1520) from the bottom left. A window side of zero
    // uses factor 1.
    double sx = w > 0 ? double(fbWidth_) / w : 1, sy = h > 0 ? double(fbHeight_) / h : 1;
    return {float(x * sx), float(fbHeight_ - y * sy)};
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (button != GLFW_MOUSE_BUTTON_LEFT || !self->input_)
        return;
    // GLFW passes no position with a button event, so it is asked for here.
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    self->input_->Queue({action == GLFW_PRESS ? PointerAction::Press : PointerAction::Release,
                         self->ToPixels(x, y)});
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (self->input_)
        self->input_->Queue({PointerAction::Move, self->ToPixels(x, y)});
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    self->fbWidth_ = width;
    self->fbHeight_ = height;
}

void GlfwWindow::OnIconify(GLFWwindow* w, int iconified) {
    static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w))->iconified_ = iconified != 0;
}

}  // namespace engine

namespace engine {
void GlfwWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    // Key repeats and releases are dropped, and calling an empty std::function would throw.
    if (action == GLFW_PRESS && self->onKey_)
        self->onKey_(key);
}
}  // namespace engine
