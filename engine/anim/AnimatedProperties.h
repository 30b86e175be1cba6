#pragma once
// The properties animation curves can drive, by name. The transform's local position, Euler angles
// and scale per axis and the object's "active" flag are built in; other modules add their own (the
// UI adds "RectTransform.anchoredPosition.x" and the like) without this module knowing their types.
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Object;

// How values of a property mix. Angle: in degrees, the short way round (a rest value read as 340
// and a key of -30 are 10 degrees apart). Step: on/off, keys are held and a crossfade switches at
// half way.
enum class PropertyBlend { Linear, Angle, Step };

// The part of the transform a built-in property is one axis of (None for every other property).
// The animator writes each driven part of a transform once a frame, from values it keeps itself.
enum class TransformPart { None, Position, Rotation, Scale };

struct AnimatedProperty {
    std::string name;
    // The object on `go` that holds the property (go itself or one of its components), or null.
    Object* (*target)(GameObject& go) = nullptr;
    float (*get)(Object& target) = nullptr;
    void (*set)(Object& target, float value) = nullptr;
    PropertyBlend blend = PropertyBlend::Linear;
    TransformPart part = TransformPart::None;
    int axis = 0;  // 0, 1, 2 for x, y, z of `part`

    // The value a share `w` of the way from `from` to `to`.
    float Mix(float from, float to, float w) const;
    // Whether `current` already shows `value`, so writing it would change nothing.
    bool Shows(float current, float value) const;
};

class AnimatedProperties {
public:
    // Adds the property, or replaces the one of the same name in place.
    static void Register(const AnimatedProperty& property);
    // Stays valid for the whole run.
    static const AnimatedProperty* Find(std::string_view name);
};

}  // namespace engine
