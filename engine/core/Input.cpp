/*
 * Turns queued pointer events into the state of one frame and answers queries about the current
 * world's primary pointer. BeginFrame has to run before the frame's queries: it ages the touches
 * left from the last frame, then applies the queued events in order.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void InputState::BeginFrame() {
    // These two last a single frame, while held_ stays set until a release.
    down_ = up_ = false;
    // Ended touches are dropped one frame late, so that readers get to see the Ended phase.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touches_)
        t.phase = Touch::Phase::Stationary;
    applying_.swap(queued_);
    queued_.clear();
    for (const PointerEvent& e : applying_) {
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.action) {
            case PointerAction::Press:
                if (touch == touches_.end())
                    touches_.push_back({e.id, e.position, Touch::Phase::Began});
                if (e.id == 0)
                    down_ = held_ = true;
                break;
            case PointerAction::Move:
                if (touch != touches_.end()) {
                    touch->position = e.position;
                    // A touch pressed and moved within one frame still reports Began, at its
                    // newest position.
                    if (touch->phase != Touch::Phase::Began)
                        touch->phase = Touch::Phase::Moved;
                }
                break;
            case PointerAction::Release:
                if (touch != touches_.end()) {
                    touch->position = e.position;
                    touch->phase = Touch::Phase::Ended;
                }
                // A press and release in the same frame leave both down_ and up_ true and held_
                // false, so a quick tap is not lost.
                if (e.id == 0) {
                    up_ = true;
                    held_ = false;
                }
                break;
        }
        if (e.id == 0)
            position_ = e.position;
    }
    applying_.clear();
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && World::Current().input().pointerDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && World::Current().input().pointerUp();
}
Vector3 Input::mousePosition() {
    Vector2 p = World::Current().input().pointerPosition();
    return {p.x, p.y, 0};
}

}  // namespace engine
