#pragma once
// The properties animation curves can drive, by name. The transform's local position, Euler angles
// and scale per axis and the object's "active" flag are built in; other modules add their own (the
// UI adds "RectTransform.anchoredPosition.x" and the like) without this module knowing their types.
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Object;

struct AnimatedProperty {
    std::string name;
    // The object on `go` that holds the property (go itself or one of its components), or null.
    Object* (*target)(GameObject& go) = nullptr;
    float (*get)(Object& target) = nullptr;
    void (*set)(Object& target, float value) = nullptr;
    // An on/off property: keys are held, never interpolated, and a crossfade switches it at half
    // way.
    bool discrete = false;
};

class AnimatedProperties {
public:
    // Adds the property, or replaces the one of the same name in place.
    static void Register(const AnimatedProperty& property);
    // Stays valid for the whole run.
    static const AnimatedProperty* Find(std::string_view name);
};

}  // namespace engine
