#pragma once
// The stored state of one tween and the arithmetic of its value. When and how often a tween is
// stepped is TweenSystem's business; this file only knows how to start it and where it stands.
#include <cstdint>

#include "engine/core/Math.h"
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

// How each tweened type packs into a TweenValue; KIND for the types a getter and setter may carry.
template <class V>
struct Packing;
template <>
struct Packing<float> {
    static constexpr TweenKind KIND = TweenKind::FloatValue;
    static TweenValue Pack(float f) { return {{f}}; }
    static float Unpack(const TweenValue& t) { return t.v[0]; }
};
template <>
struct Packing<Vector3> {
    static constexpr TweenKind KIND = TweenKind::VectorValue;
    static TweenValue Pack(Vector3 p) { return {{p.x, p.y, p.z}}; }
    static Vector3 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};
template <>
struct Packing<Color> {
    static constexpr TweenKind KIND = TweenKind::ColorValue;
    static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    static Color Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <>
struct Packing<Quaternion> {
    static TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
    static Quaternion Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <class V>
TweenValue Pack(V v) {
    return Packing<V>::Pack(v);
}

// The callables of one tween, kept apart from its record so that the stepping loop stays small.
struct TweenCalls {
    SmallFunction<void(const TweenValue&)> set;  // first: it is the one called every step
    SmallFunction<TweenValue()> get;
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
    double startsAt = 0;   // when the delay ends, on the tween's own clock
    double perSecond = 0;  // 1 / the duration of one loop; 0 for an instant tween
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
    bool realTime : 1 = false;
    bool snapping : 1 = false;
    bool relative : 1 = false;
    bool local : 1 = false;          // Rotation: of the local rotation
    bool quaternionEnd : 1 = false;  // Rotation: `to` holds a quaternion, not Euler angles
    bool started : 1 = false;
    bool dead : 1 = false;
    bool hasUpdate : 1 = false;
    bool hasComplete : 1 = false;
    bool moved : 1 = false;  // a dead place left by a restart: the slot lives on elsewhere
    // Before the start `to` holds what was asked (LookAt: the point, `from` the up direction);
    // from the start `from` and `to` are what the tween runs between.
    TweenValue from, to;
};

// One step at `now` (seconds on the tween's clock): starts the tween when its delay has passed,
// sets its value and fires its callbacks. Marks it dead when it ends, or, untouched, when its
// object or target is gone. Its callbacks may kill it meanwhile (they find it dead afterwards).
void StepTween(TweenRecord& r, double now, TweenCalls& calls);
// Jumps to the end value and fires OnUpdate and OnComplete, unless the object or target is gone.
void CompleteTween(TweenRecord& r, TweenCalls& calls);

}  // namespace engine
