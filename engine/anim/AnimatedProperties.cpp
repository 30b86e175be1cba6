/*
 * Keeps one table of properties that are read and written as single floats, and finds them by
 * name. The first use of the table fills it with the nine transform axes and the active flag;
 * Register then adds entries or overwrites them. A caller looks an entry up, asks it for the
 * target on an object, and hands that target to its get and set, with Mix and Shows to blend and
 * compare values.
 */
#include "engine/anim/AnimatedProperties.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

Object* TheObject(GameObject& go) {
    return &go;
}
// The cast is unchecked. It holds because the entries that use it have TheObject as their target,
// which returns the game object itself.
Transform& TransformOf(Object& o) {
    return static_cast<GameObject&>(o).transform();
}
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// One axis of a vector-valued transform property.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3), int A>
struct TransformAxis {
    static float Read(Object& o) {
        Vector3 v = (TransformOf(o).*Get)();
        return Axis(v, A);
    }
    // Reads the whole vector and puts it back with one axis changed, so the other two keep what
    // the getter returned.
    static void Write(Object& o, float x) {
        Transform& t = TransformOf(o);
        Vector3 v = (t.*Get)();
        Axis(v, A) = x;
        (t.*Set)(v);
    }
};

// The getter and setter are template arguments, so each axis yields plain functions without
// captures, as the function pointers in AnimatedProperty require.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
void AddAxes(std::vector<std::unique_ptr<AnimatedProperty>>& table, const std::string& name,
             PropertyBlend blend, TransformPart part) {
    auto add = [&](const char* suffix, int axis, float (*read)(Object&),
                   void (*write)(Object&, float)) {
        table.push_back(std::make_unique<AnimatedProperty>(
            AnimatedProperty{name + suffix, TheObject, read, write, blend, part, axis}));
    };
    add(".x", 0, TransformAxis<Get, Set, 0>::Read, TransformAxis<Get, Set, 0>::Write);
    add(".y", 1, TransformAxis<Get, Set, 1>::Read, TransformAxis<Get, Set, 1>::Write);
    add(".z", 2, TransformAxis<Get, Set, 2>::Read, TransformAxis<Get, Set, 2>::Write);
}

// Pointers handed out stay valid: entries are never removed, only replaced in place.
std::vector<std::unique_ptr<AnimatedProperty>>& Table() {
    static std::vector<std::unique_ptr<AnimatedProperty>> table = [] {
        std::vector<std::unique_ptr<AnimatedProperty>> t;
        AddAxes<&Transform::localPosition, &Transform::SetLocalPosition>(
            t, "localPosition", PropertyBlend::Linear, TransformPart::Position);
        AddAxes<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>(
            t, "localEulerAngles", PropertyBlend::Angle, TransformPart::Rotation);
        AddAxes<&Transform::localScale, &Transform::SetLocalScale>(
            t, "localScale", PropertyBlend::Linear, TransformPart::Scale);
        // The flag travels as 1 or 0, and anything above 0.5 switches the object on.
        t.push_back(std::make_unique<AnimatedProperty>(AnimatedProperty{
            "active", TheObject,
            [](Object& o) { return static_cast<GameObject&>(o).activeSelf() ? 1.0f : 0.0f; },
            [](Object& o, float v) { static_cast<GameObject&>(o).SetActive(v > 0.5f); },
            PropertyBlend::Step}));
        return t;
    }();
    return table;
}

}  // namespace

float AnimatedProperty::Mix(float from, float to, float w) const {
    switch (blend) {
        case PropertyBlend::Linear:
            break;
        case PropertyBlend::Angle:
            // The result is not wrapped: from 350 to 10 the difference is 20, so half way gives
            // 360.
            return from + Mathf::DeltaAngle(from, to) * w;
        case PropertyBlend::Step:
            return w >= 0.5f ? to : from;
    }
    return Mathf::LerpUnclamped(from, to, w);
}

bool AnimatedProperty::Shows(float current, float value) const {
    // Euler angles read back from a rotation differ from the written ones in the last bits.
    if (blend == PropertyBlend::Angle)
        return std::fabs(Mathf::DeltaAngle(current, value)) < 1e-4f;
    return current == value;
}

void AnimatedProperties::Register(const AnimatedProperty& property) {
    auto& table = Table();
    // Overwrites the entry behind pointers already handed out, so their holders see the new
    // definition.
    for (auto& p : table)
        if (p->name == property.name) {
            *p = property;
            return;
        }
    table.push_back(std::make_unique<AnimatedProperty>(property));
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name) {
    for (const auto& p : Table())
        if (p->name == name)
            return p.get();
    return nullptr;
}

}  // namespace engine
