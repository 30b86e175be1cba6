#pragma once
// The stored state of one tween and the arithmetic of its value. When and how often a tween is
// stepped is TweenSystem's business; this file only knows how to start it and where it stands.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

enum class TweenKind : uint8_t {
    Call,  // no value: a delayed call
    Position,
    LocalPosition,
    LocalAxis,  // one coordinate of the local position
    Scale,      // local scale
    Rotation,   // world or local, in any RotateMode
    LookAt,
    FloatValue,  // values through a getter and a setter
    VectorValue,
    ColorValue,
};

struct TweenValue {
    float v[4] = {};
};

// The callables of one tween, kept apart from its record so that the stepping loop stays small.
struct TweenCalls {
    SmallFunction<TweenValue()> get;
    SmallFunction<void(const TweenValue&)> set;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    void Reset() {
        get.Reset();
        set.Reset();
        onUpdate.Reset();
        onComplete.Reset();
    }
};

struct TweenRecord {
    double createdAt = 0;  // on the tween's own clock
    float duration = 0;    // of one loop
    float delay = 0;
    int32_t loops = 1;  // -1: endless
    int32_t loopsDone = 0;
    Handle object;  // the scene object whose transform is tweened
    Handle target;  // what Kill finds it by; the tween stops when it is gone
    uint32_t slot = 0;
    uint32_t frame = 0;  // created in this frame; first stepped in the next
    TweenKind kind = TweenKind::Call;
    Ease ease = DEFAULT_EASE;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    uint8_t axis = 0;  // LocalAxis: the coordinate; LookAt: the AxisConstraint
    bool realTime = false;
    bool snapping = false;
    bool relative = false;
    bool local = false;          // Rotation: of the local rotation
    bool quaternionEnd = false;  // Rotation: `to` holds a quaternion, not Euler angles
    bool started = false;
    bool dead = false;
    bool hasUpdate = false;
    bool hasComplete = false;
    // Before the start `to` holds what was asked (LookAt: the point, `extra` the up direction);
    // from the start `from` and `to` are what the tween runs between.
    TweenValue from, to, extra;
};

// Takes the start values from the object or the getter; called once, when the delay has passed.
void StartTween(TweenRecord& r, GameObject* object, TweenCalls& calls);
// Sets the value of loop `loop` at time t in [0, 1] of that loop.
void ApplyTween(TweenRecord& r, int32_t loop, float t, GameObject* object, TweenCalls& calls);

}  // namespace engine
