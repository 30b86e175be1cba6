/*
 * Applies a handle's options by looking up its record in the current TweenSystem on each call.
 * Without a system or a live record a setter changes nothing, yet it still returns the handle, so
 * a chain runs on. Callbacks are stored apart from the record, which keeps only a flag for each.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

TweenSystem* System() {
    return TweenSystem::Current();
}

// Runs `change` on the tween's record while it is live.
template <class F>
Tween Change(Tween t, F&& change) {
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Record(t))
            change(*s, *r);
    return t;
}

}  // namespace

Tween Tween::SetEase(Ease ease) const {
    return Change(*this, [&](TweenSystem&, TweenRecord& r) { r.ease = ease; });
}

Tween Tween::SetDelay(float seconds) const {
    return Change(*this, [&](TweenSystem&, TweenRecord& r) {
        // NaN, infinite and negative delays count as 0.
        float delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
        // startsAt already includes the old delay, so only the difference is added: from 10 with
        // no delay, setting 2 gives 12, and then setting 3 gives 13.
        r.startsAt += delay - r.delay;
        r.delay = delay;
    });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    return Change(*this, [&](TweenSystem&, TweenRecord& r) {
        // Any negative count becomes -1, and 0 plays once.
        r.loops = loops < 0 ? -1 : std::max(loops, 1);
        r.loopType = type;
    });
}

Tween Tween::SetSnapping(bool snap) const {
    return Change(*this, [&](TweenSystem&, TweenRecord& r) { r.snapping = snap; });
}

Tween Tween::SetUpdate(bool realTime) const {
    return Change(*this, [&](TweenSystem& s, TweenRecord& r) { s.SetRealTime(r, realTime); });
}

Tween Tween::SetRelative(bool relative) const {
    return Change(*this, [&](TweenSystem&, TweenRecord& r) { r.relative = relative; });
}

Tween Tween::SetTarget(const Object& target) const {
    return Change(*this, [&](TweenSystem&, TweenRecord& r) { r.target = target.handle(); });
}

Tween Tween::OnUpdate(TweenCallback callback) const {
    return Change(*this, [&](TweenSystem& s, TweenRecord& r) {
        // Read before the move below, which empties the callback. StepTween relies on this flag
        // alone when it calls onUpdate.
        r.hasUpdate = bool(callback);
        s.Calls(*this).onUpdate = std::move(callback);
    });
}

Tween Tween::OnComplete(TweenCallback callback) const {
    return Change(*this, [&](TweenSystem& s, TweenRecord& r) {
        r.hasComplete = bool(callback);
        s.Calls(*this).onComplete = std::move(callback);
    });
}

void Tween::Kill(bool complete) const {
    if (TweenSystem* s = System())
        s->Kill(*this, complete);
}

bool Tween::IsActive() const {
    TweenSystem* s = System();
    return s && s->Record(*this);
}

}  // namespace engine
