#pragma once
// The pointer step of the frame (step 5): finds the topmost raycast-target graphic under the
// primary pointer and sends enter, exit, down, up and click to the handlers on and above it.
//
// Topmost: overlay canvases lie above world-space ones; then the higher sortingOrder; then, between
// world-space canvases, the nearer hit; within a canvas, later in the hierarchy (drawn later) wins.
// Canvases alike in all of that: the one enabled later.
// It only reads the input: game code sees every press and release, whatever the pointer is over.
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class EventSystem : public WorldService, public FrameSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    // Whether this frame's pointer step found a raycast target under the pointer.
    static bool IsPointerOverUI();
    // The object of that topmost graphic, or none.
    GameObject* pointerTarget() const { return data_.pointerEnter.get(); }
    // The topmost raycast-target graphic under a screen point, now.
    Graphic* Raycast(Vector2 screen);

    // Graphics report themselves while enabled; canvases take a number when enabled, for ties.
    void AddGraphic(Graphic& graphic);
    void RemoveGraphic(Graphic& graphic);
    int NextCanvasNumber() { return ++canvasNumbers_; }
    // A new number for RectTransform::RefreshOnce, shared by every sweep over the rectangles (the
    // pointer step, the renderer) so that one sweep never takes another's for its own.
    unsigned NextRefreshPass();
    void Step() override;

private:
    void UpdateHover(GameObject* target);
    void Press(GameObject* target);
    void Release(GameObject* target);

    World& world_;
    std::vector<Ref<Graphic>> graphics_;
    // Those of them with a rectangle, in the same order, as of a hierarchy version (0: the list
    // changed): labels without one are many and never hit.
    std::vector<Ref<Graphic>> placed_;
    uint64_t placedAt_ = 0;
    unsigned pass_ = 0;  // numbers the sweeps of Raycast, so each rectangle is placed once
    int canvasNumbers_ = 0;
    PointerEventData data_;
    bool pointerSeen_ = false;
    std::vector<Ref<GameObject>> hovered_;  // the target and its ancestors, deepest first
    std::vector<Ref<GameObject>> nextHovered_;
    Ref<GameObject> clickTarget_;  // the click handler the press landed on
};

}  // namespace engine
