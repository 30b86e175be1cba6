/*
 * Turns the browser's touch events into press, move and release actions queued on the game's
 * input. One finger at a time owns the pointer: down_ says whether there is one and finger_ which,
 * and Handle alone changes them. Attach has to come first, since it supplies the input and the
 * window that the handlers use.
 */
#include "app/web/WebTouch.h"

namespace app {

// Keeps bare pointers and hands this object to the browser as the callbacks' user data, so the
// input, the window and this object must stay in place while touches can arrive.
void WebTouch::Attach(engine::InputState& input, const engine::GlfwWindow& window) {
    input_ = &input;
    window_ = &window;
    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, OnTouch);
}

EM_BOOL WebTouch::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebTouch*>(self)->Handle(type, *event);
    return EM_TRUE;  // no mouse events, scrolling or zooming follow
}

void WebTouch::Handle(int type, const EmscriptenTouchEvent& event) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && down_ && !Holds(event, finger_)) {
        // Its end never came (the page lost the touch): let the pointer go before a new press.
        down_ = false;
        input_->Queue({engine::PointerAction::Release, input_->pointerPosition()});
    }
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // An event also lists fingers that did nothing new; without this test a resting finger
        // would queue moves of its own.
        if (!point.isChanged)
            continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A second finger is not remembered: if it stays down after the first lifts, its moves
            // do nothing until it touches anew.
            if (down_)
                continue;
            down_ = true;
            finger_ = point.identifier;
            input_->Queue({engine::PointerAction::Press, ToPixels(point)});
        } else if (down_ && point.identifier == finger_) {
            // A cancelled touch counts as lifted too, otherwise the pointer would stay held.
            const bool lifted = type != EMSCRIPTEN_EVENT_TOUCHMOVE;
            input_->Queue({lifted ? engine::PointerAction::Release : engine::PointerAction::Move,
                           ToPixels(point)});
            down_ = !lifted;
        }
    }
}

bool WebTouch::Holds(const EmscriptenTouchEvent& event, long finger) {
    for (int i = 0; i < event.numTouches; ++i)
        if (event.touches[i].identifier == finger)
            return true;
    return false;
}

// For a canvas of 400 by 800 CSS pixels with a framebuffer of 800 by 1600, a touch at (100, 200)
// gives (200, 1200): both are doubled, then y is taken from the height. A canvas side without size
// scales by 1, which avoids dividing by zero.
engine::Vector2 WebTouch::ToPixels(const EmscriptenTouchPoint& point) const {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    const double width = window_->framebufferWidth(), height = window_->framebufferHeight();
    const double sx = cssWidth > 0 ? width / cssWidth : 1,
                 sy = cssHeight > 0 ? height / cssHeight : 1;
    return {float(double(point.targetX) * sx), float(height - double(point.targetY) * sy)};
}

}  // namespace app
