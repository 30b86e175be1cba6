#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Frame times summed in double land a hair short of exact loop ends; a microsecond early is unseen.
constexpr double BOUNDARY_SLACK = 1e-6;

Vector3 AsVector(const TweenValue& v) {
    return Packing<Vector3>::Unpack(v);
}
Quaternion AsQuaternion(const TweenValue& v) {
    return Packing<Quaternion>::Unpack(v);
}

TweenValue Add(const TweenValue& a, const TweenValue& b) {
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
TweenValue Lerp(const TweenValue& a, const TweenValue& b, float e) {
    TweenValue r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * e;
    return r;
}

float Coordinate(Vector3 p, uint8_t axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

bool TurnsByQuaternion(const TweenRecord& r) {
    return r.kind == TweenKind::LookAt ||
           (r.kind == TweenKind::Rotation && r.rotateMode == RotateMode::Fast);
}

Quaternion CurrentRotation(const TweenRecord& r, const Transform& t) {
    return r.local ? t.localRotation() : t.rotation();
}

// The rotation that turns `t` to face `point`, limited to a turn about one world axis if asked.
Quaternion LookAtRotation(const Transform& t, Vector3 point, Vector3 up,
                          AxisConstraint constraint) {
    Quaternion start = t.rotation();
    Vector3 dir = point - t.position();
    if (constraint == AxisConstraint::None)
        return dir.SqrMagnitude() < 1e-12f ? start : Quaternion::LookRotation(dir, up);
    Vector3 axis = constraint == AxisConstraint::X   ? Vector3::right()
                   : constraint == AxisConstraint::Y ? Vector3::up()
                                                     : Vector3::forward();
    // Both directions flattened onto the plane of the axis; the turn between them is about it.
    Vector3 f = t.forward();
    f -= axis * Vector3::Dot(f, axis);
    dir -= axis * Vector3::Dot(dir, axis);
    if (f.SqrMagnitude() < 1e-12f || dir.SqrMagnitude() < 1e-12f)
        return start;
    f = f.Normalized();
    dir = dir.Normalized();
    float angle = std::atan2(Vector3::Dot(Vector3::Cross(f, dir), axis), Vector3::Dot(f, dir));
    return (Quaternion::AngleAxis(angle * Mathf::Rad2Deg, axis) * start).Normalized();
}

// Moves an incremental tween on by one loop: the next loop starts where this one ended.
void ShiftOneLoop(TweenRecord& r) {
    bool addsAngles = r.kind == TweenKind::Rotation && (r.rotateMode == RotateMode::WorldAxisAdd ||
                                                        r.rotateMode == RotateMode::LocalAxisAdd);
    if (addsAngles) {
        Quaternion add = Quaternion::Euler(AsVector(r.to)), from = AsQuaternion(r.from);
        r.from =
            Pack((r.rotateMode == RotateMode::WorldAxisAdd ? add * from : from * add).Normalized());
    } else if (TurnsByQuaternion(r)) {
        Quaternion a = AsQuaternion(r.from), b = AsQuaternion(r.to);
        r.from = r.to;
        r.to = Pack((b * a.Inverse() * b).Normalized());
    } else {
        TweenValue next = Lerp(r.from, r.to, 2);  // to + (to - from)
        r.from = r.to;
        r.to = next;
        if (r.kind == TweenKind::Rotation) {
            // Whole turns off both ends: the same rotations, and the angles stay small.
            for (int i = 0; i < 3; ++i) {
                float turns = std::floor(r.from.v[i] / 360.0f) * 360.0f;
                r.from.v[i] -= turns;
                r.to.v[i] -= turns;
            }
        }
    }
}

// Takes the start values from the object or the getter; once, when the delay has passed.
void StartTween(TweenRecord& r, GameObject* object, TweenCalls& calls) {
    r.started = true;
    Transform* t = object ? &object->transform() : nullptr;
    switch (r.kind) {
        case TweenKind::Call:
            return;
        case TweenKind::Position:
            r.from = Pack(t->position());
            break;
        case TweenKind::LocalPosition:
            r.from = Pack(t->localPosition());
            break;
        case TweenKind::LocalAxis:
            r.from.v[0] = Coordinate(t->localPosition(), r.axis);
            break;
        case TweenKind::Scale:
            r.from = Pack(t->localScale());
            break;
        case TweenKind::FloatValue:
        case TweenKind::VectorValue:
        case TweenKind::ColorValue:
            r.from = calls.get();
            break;
        case TweenKind::LookAt:
            // `from` held the up direction until now.
            r.to =
                Pack(LookAtRotation(*t, AsVector(r.to), AsVector(r.from), AxisConstraint(r.axis)));
            r.from = Pack(t->rotation());
            return;
        case TweenKind::Rotation: {
            Quaternion q = CurrentRotation(r, *t);
            Vector3 euler = q.EulerAngles();
            switch (r.rotateMode) {
                case RotateMode::Fast:
                    r.from = Pack(q);
                    if (!r.quaternionEnd) {
                        Vector3 e = AsVector(r.to);
                        r.to = Pack(Quaternion::Euler(r.relative ? euler + e : e));
                    }
                    break;
                case RotateMode::FastBeyond360:
                    r.from = Pack(euler);
                    if (r.relative)
                        r.to = Add(r.from, r.to);
                    break;
                case RotateMode::WorldAxisAdd:
                case RotateMode::LocalAxisAdd:
                    r.from = Pack(q);
                    break;
            }
            return;
        }
    }
    if (r.relative)
        r.to = Add(r.from, r.to);
}

// Sets the value of loop `loop` at time t in [0, 1] of that loop.
void ApplyTween(TweenRecord& r, int32_t loop, float t, GameObject* object, TweenCalls& calls) {
    for (; r.loopsDone < loop; ++r.loopsDone)
        if (r.loopType == LoopType::Incremental)
            ShiftOneLoop(r);
    if (r.loopType == LoopType::Yoyo && (loop & 1))
        t = 1 - t;
    float e = Evaluate(r.ease, t);
    if (r.kind == TweenKind::Call)
        return;
    Transform* tr = object ? &object->transform() : nullptr;
    if (r.kind == TweenKind::Rotation || r.kind == TweenKind::LookAt) {
        Quaternion q;
        if (r.rotateMode == RotateMode::FastBeyond360 && r.kind == TweenKind::Rotation) {
            q = Quaternion::Euler(AsVector(Lerp(r.from, r.to, e)));
        } else {
            Quaternion from = AsQuaternion(r.from);
            if (TurnsByQuaternion(r))
                q = Quaternion::SlerpUnclamped(from, AsQuaternion(r.to), e);
            else if (r.rotateMode == RotateMode::WorldAxisAdd)
                q = Quaternion::Euler(AsVector(r.to) * e) * from;
            else
                q = from * Quaternion::Euler(AsVector(r.to) * e);
        }
        if (r.local)
            tr->SetLocalRotation(q);
        else
            tr->SetRotation(q);
        return;
    }
    TweenValue v = Lerp(r.from, r.to, e);
    if (r.snapping && r.kind != TweenKind::ColorValue)
        for (float& c : v.v)
            c = std::round(c);
    switch (r.kind) {
        case TweenKind::Position:
            tr->SetPosition(AsVector(v));
            break;
        case TweenKind::LocalPosition:
            tr->SetLocalPosition(AsVector(v));
            break;
        case TweenKind::LocalAxis: {
            Vector3 p = tr->localPosition();
            (r.axis == 0 ? p.x : r.axis == 1 ? p.y : p.z) = v.v[0];
            tr->SetLocalPosition(p);
            break;
        }
        case TweenKind::Scale:
            tr->SetLocalScale(AsVector(v));
            break;
        default:
            calls.set(v);
            break;
    }
}

// The object to write to, or null with `gone` set when the object or the target was destroyed.
GameObject* Alive(const TweenRecord& r, bool& gone) {
    auto* object = static_cast<GameObject*>(ObjectTable::Get(r.object));
    gone =
        (r.object && !object) || (r.target != r.object && r.target && !ObjectTable::Get(r.target));
    return object;
}

}  // namespace

[[gnu::flatten]] void StepTween(TweenRecord& r, double now, TweenCalls& calls) {
    bool gone;
    GameObject* object = Alive(r, gone);
    if (gone) {
        r.dead = true;
        return;
    }
    double elapsed = now - r.startsAt;
    if (elapsed + BOUNDARY_SLACK < 0)
        return;
    if (!r.started) {
        StartTween(r, object, calls);
        if (r.dead)
            return;  // its getter killed it
    }
    int32_t loop = std::max(r.loops - 1, 0);
    float t = 1;
    bool done = r.loops >= 0;
    if (r.perSecond > 0) {
        // The slack decides which loop this is; the time within it stays the true one.
        double loops = elapsed * r.perSecond;
        double k = std::floor(loops + BOUNDARY_SLACK * r.perSecond);
        if (r.loops < 0 || k < r.loops) {
            done = false;
            loop = int32_t(std::min(k, 2e9));
            t = std::clamp(float(loops - k), 0.0f, 1.0f);
        }
    }
    ApplyTween(r, loop, t, object, calls);
    if (r.hasUpdate && !r.dead)
        calls.onUpdate();
    if (!done || r.dead)
        return;  // killed by its own callbacks: that kill had the last word
    r.dead = true;
    if (r.hasComplete)
        calls.onComplete();
}

void CompleteTween(TweenRecord& r, TweenCalls& calls) {
    bool gone;
    GameObject* object = Alive(r, gone);
    if (gone)
        return;
    if (!r.started)
        StartTween(r, object, calls);
    ApplyTween(r, std::max(r.loops - 1, 0), 1, object, calls);
    if (r.hasUpdate)
        calls.onUpdate();
    if (r.hasComplete)
        calls.onComplete();
}

}  // namespace engine
