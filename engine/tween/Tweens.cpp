/*
 * Builds tweens by asking the current world's TweenSystem for a record, then filling in what
 * Create does not take, such as an axis, a rotate mode, an up vector or a getter and setter.
 * Records are fetched by handle right after creation and not kept, since adding another tween may
 * move them. Kills and restarts go to the same system.
 */
#include "engine/tween/Tweens.h"

#include <cassert>

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Every call here that reaches the system needs a current world; the assert checks this where
// assertions are on.
TweenSystem& System() {
    TweenSystem* s = TweenSystem::Current();
    assert(s && "no world");
    return *s;
}

Tween Make(TweenKind kind, Transform& t, float duration, TweenValue to) {
    return System().Create(kind, &t.gameObject(), duration, to);
}

Tween MakeRotation(Transform& t, TweenValue to, float duration, RotateMode mode, bool local,
                   bool quaternion) {
    TweenSystem& s = System();
    Tween tween = s.Create(TweenKind::Rotation, &t.gameObject(), duration, to);
    // Just created and so still live, which is why Record cannot return null here.
    TweenRecord& r = *s.Record(tween);
    r.rotateMode = mode;
    r.local = local;
    r.quaternionEnd = quaternion;
    return tween;
}

}  // namespace

Tween Tweens::Move(Transform& t, Vector3 to, float duration) {
    return Make(TweenKind::Position, t, duration, Pack(to));
}

Tween Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
    return Make(TweenKind::LocalPosition, t, duration, Pack(to));
}

Tween Tweens::LocalMoveAxis(Transform& t, Axis axis, float to, float duration) {
    Tween tween = Make(TweenKind::LocalAxis, t, duration, {{to}});
    System().Record(tween)->axis = uint8_t(axis);
    return tween;
}

Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
    return Make(TweenKind::Scale, t, duration, Pack(to));
}

Tween Tweens::Rotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode) {
    return MakeRotation(t, Pack(eulerTo), duration, mode, false, false);
}

Tween Tweens::Rotate(Transform& t, Quaternion to, float duration) {
    // The flag passed last says that the packed end value is a quaternion, not Euler angles.
    return MakeRotation(t, Pack(to.Normalized()), duration, RotateMode::Fast, false, true);
}

Tween Tweens::LocalRotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode) {
    return MakeRotation(t, Pack(eulerTo), duration, mode, true, false);
}

Tween Tweens::LocalRotate(Transform& t, Quaternion to, float duration) {
    return MakeRotation(t, Pack(to.Normalized()), duration, RotateMode::Fast, true, true);
}

Tween Tweens::LookAt(Transform& t, Vector3 worldPoint, float duration, AxisConstraint constraint,
                     Vector3 up) {
    Tween tween = Make(TweenKind::LookAt, t, duration, Pack(worldPoint));
    TweenRecord& r = *System().Record(tween);
    // A LookAt keeps its constraint in axis and its up vector in from; RestartLookAt passes up in
    // that same place.
    r.axis = uint8_t(constraint);
    r.from = Pack(up);
    return tween;
}

bool Tweens::RestartLookAt(Tween turn, Vector3 worldPoint, Vector3 up) {
    TweenSystem& s = System();
    const TweenRecord* r = s.Record(turn);
    // The kind is checked first, because Restart would overwrite the from and to of any tween it
    // is given.
    return r && r->kind == TweenKind::LookAt && s.Restart(turn, Pack(worldPoint), Pack(up));
}

Tween Tweens::MakeValue(TweenKind kind, TweenValue to, float duration,
                        SmallFunction<TweenValue()> get,
                        SmallFunction<void(const TweenValue&)> set) {
    TweenSystem& s = System();
    // Created without an object, so a kill by target does not find it until a target is set.
    Tween tween = s.Create(kind, nullptr, duration, to);
    TweenCalls& calls = s.Calls(tween);
    calls.get = std::move(get);
    calls.set = std::move(set);
    return tween;
}

Tween Tweens::DelayedCall(float seconds, TweenCallback callback, bool realTime) {
    // The wait is the tween's duration, not a delay, and the callback is its completion. Waiting 2
    // seconds gives a rate of 0.5 per second.
    return System()
        .Create(TweenKind::Call, nullptr, seconds, {})
        .SetUpdate(realTime)
        .OnComplete(std::move(callback));
}

int Tweens::Kill(const Object& target, bool complete) {
    return System().Kill(target.handle(), complete);
}

int Tweens::Kill(const Transform& target, bool complete) {
    // Create stores the scene object's handle as the target, so the transform's own handle would
    // match nothing made from it.
    return Kill(target.gameObject(), complete);
}

}  // namespace engine
