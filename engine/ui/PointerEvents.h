#pragma once
// What the pointer step tells widgets. Components receive these by implementing the handler
// interfaces; the pointer step finds them by dynamic_cast.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    Vector2 position;              // screen pixels, origin bottom left
    Vector2 delta;                 // since the previous frame's pointer step
    Vector2 pressPosition;         // where the current or last press began
    Ref<GameObject> pointerEnter;  // the topmost raycast target under the pointer
    Ref<GameObject> pointerPress;  // the object that took the current press
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
