#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

namespace {

// The index of the key that starts the segment holding `time`; only called inside the key range.
size_t SegmentAt(const std::vector<Keyframe>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return size_t(it - keys.begin()) - 1;
}

float SmoothSlope(const std::vector<Keyframe>& keys, size_t i) {
    if (i == 0 || i + 1 >= keys.size())
        return 0;
    float span = keys[i + 1].time - keys[i - 1].time;
    return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : 0;
}

// With `hold`, each key's value stands until the next key whatever its tangent.
float Sample(const std::vector<Keyframe>& keys, float time, bool hold) {
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    size_t i = SegmentAt(keys, time);
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float span = b.time - a.time;
    if (hold || span <= 0 || a.tangent == KeyTangent::Constant)
        return a.value;
    float t = (time - a.time) / span;
    if (a.tangent == KeyTangent::Linear)
        return Mathf::LerpUnclamped(a.value, b.value, t);
    // Cubic Hermite with the slopes scaled to the segment.
    float m0 = SmoothSlope(keys, i) * span;
    float m1 = SmoothSlope(keys, i + 1) * span;
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * m1;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    return Sample(keys, time, false);
}

float AnimationCurve::EvaluateStep(float time) const {
    return Sample(keys, time, true);
}

bool AnimationCurve::IsOrdered() const {
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time >= keys[i - 1].time))
            return false;
    return true;
}

float AnimationClip::Length() const {
    float length = 0;
    for (const AnimationCurveBinding& c : curves)
        length = std::max(length, c.curve.Duration());
    return length;
}

}  // namespace engine
