#pragma once
// Creating and killing tweens. Every tween starts from the value its object has when its delay
// ends, eases with DEFAULT_EASE unless told otherwise, runs on game time unless SetUpdate(true),
// and is first stepped in the frame after the one that created it:
//     Tweens::Move(transform(), to, 0.5f).SetEase(Ease::OutBack).SetDelay(1).OnComplete([this]
//     {...});
#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class Transform;

struct Tweens {
    // Tweens of a transform; their target is its scene object.
    static Tween Move(Transform& t, Vector3 to, float duration);
    static Tween LocalMove(Transform& t, Vector3 to, float duration);
    // One coordinate of the local position; the other two stay as they are at each step.
    static Tween LocalMoveAxis(Transform& t, Axis axis, float to, float duration);
    static Tween Scale(Transform& t, Vector3 to, float duration);
    static Tween Rotate(Transform& t, Vector3 eulerTo, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& t, Quaternion to, float duration);
    static Tween LocalRotate(Transform& t, Vector3 eulerTo, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, Quaternion to, float duration);
    // Turns the object's forward toward a world point (taken when the tween starts), the shortest
    // way.
    static Tween LookAt(Transform& t, Vector3 worldPoint, float duration,
                        AxisConstraint constraint = AxisConstraint::None,
                        Vector3 up = Vector3::up());
    // Starts a live LookAt turn over toward a new point, keeping its handle, options and
    // callbacks: it runs as the LookAt made now with them would, last in the step order. False,
    // with nothing done, once it has ended (or for another kind of tween). Cheaper than a kill and
    // a new turn when a turn is aimed anew each frame.
    static bool RestartLookAt(Tween turn, Vector3 worldPoint, Vector3 up = Vector3::up());

    // A float, Vector3 or Color (the getter's type) through a getter and a setter. Without
    // SetTarget nothing watches what they touch.
    template <class G, class S, class V = std::decay_t<std::invoke_result_t<G&>>>
    requires std::invocable<S&, V>
    static Tween To(G getter, S setter, std::type_identity_t<V> to, float duration) {
        using P = Packing<V>;
        return MakeValue(
            P::KIND, P::Pack(to), duration,
            [g = std::move(getter)]() mutable { return P::Pack(g()); },
            [s = std::move(setter)](const TweenValue& v) mutable { s(P::Unpack(v)); });
    }
    // The fill amount of anything that has one (an image); an engine object is also the target.
    template <class T>
    requires requires(T& image) {
        { image.fillAmount } -> std::same_as<float&>;
    }
    static Tween Fill(T& image, float to, float duration) {
        T* p = &image;
        Tween t =
            To([p] { return p->fillAmount; }, [p](float v) { p->fillAmount = v; }, to, duration);
        if constexpr (std::is_base_of_v<Object, T>)
            t.SetTarget(image);
        return t;
    }

    // A tween with no value that calls `callback` when `seconds` have passed.
    static Tween DelayedCall(float seconds, TweenCallback callback, bool realTime = false);

    // Kills every tween whose target is `target` (a transform's tweens are its object's).
    // `complete` first jumps each to its end value and fires its OnComplete (endless ones just
    // stop). Returns how many were killed.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);

private:
    static Tween MakeValue(TweenKind kind, TweenValue to, float duration,
                           SmallFunction<TweenValue()> get,
                           SmallFunction<void(const TweenValue&)> set);
};

}  // namespace engine
