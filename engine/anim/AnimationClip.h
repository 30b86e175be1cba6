#pragma once
// Authored animation: keyframed curves, each on one property of an object below the animator's.
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// How the value moves from a key to the next one.
enum class KeyTangent { Linear, Smooth, Constant };

template <>
struct EnumNames<KeyTangent> {
    static constexpr const char* const list[] = {"Linear", "Smooth", "Constant"};
    static constexpr std::span<const char* const> names{list};
};

struct Keyframe {
    float time = 0;
    float value = 0;
    KeyTangent tangent = KeyTangent::Linear;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("tangent", tangent);
    }
};

// Keys in rising time order. Before the first key the curve holds the first value, after the last
// the last value. Smooth keys get Catmull-Rom slopes, flat at the two ends, so a two-key smooth
// curve eases in and out.
struct AnimationCurve {
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;
    // Holds each key's value up to the next key, whatever the tangents say (for on/off properties).
    float EvaluateStep(float time) const;
    float Duration() const { return keys.empty() ? 0 : keys.back().time; }
    // Keys whose times do not rise make the curve unusable.
    bool IsOrdered() const;

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
    }
};

// One curve and what it drives: `path` names an object below the animator's (names joined by '/',
// empty for the animator's own object), `property` a name in AnimatedProperties.
struct AnimationCurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("property", property);
        v("curve", curve);
    }
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;

    // The time of the last key over all curves.
    float Length() const;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("loop", loop);
        v("curves", curves);
    }
};

}  // namespace engine
