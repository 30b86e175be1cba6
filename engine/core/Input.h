#pragma once
// Pointer and touch input of one frame. Platforms queue events; the frame loop applies them in
// step 1. Screen points are in pixels with the origin at the bottom left.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerAction { Press, Move, Release };

struct PointerEvent {
    PointerAction action;
    Vector2 position;
    int id = 0;  // 0 is the primary pointer
};

struct Touch {
    int fingerId;
    Vector2 position;
    enum class Phase { Began, Moved, Stationary, Ended } phase;
};

class InputState {
public:
    void Queue(const PointerEvent& e) { queued_.push_back(e); }
    // Frame step 1.
    void BeginFrame();

    bool pointerDown() const { return down_; }  // pressed this frame
    bool pointerUp() const { return up_; }      // released this frame
    bool pointerHeld() const { return held_; }
    Vector2 pointerPosition() const { return position_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> applying_;
    std::vector<Touch> touches_;
    bool down_ = false, up_ = false, held_ = false;
    Vector2 position_;
};

// The current world's pointer, for game code.
struct Input {
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
};

}  // namespace engine
