#pragma once
// A body that physics moves: velocity and gravity are integrated each physics step unless it is
// kinematic, in which case other components move it. Its colliders (on its object and beneath it)
// take part in trigger contacts as moving colliders.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Bits of Rigidbody::constraints; frozen axes are world axes.
namespace RigidbodyConstraints {
inline constexpr int32_t None = 0;
inline constexpr int32_t FreezePositionX = 1 << 1;
inline constexpr int32_t FreezePositionY = 1 << 2;
inline constexpr int32_t FreezePositionZ = 1 << 3;
inline constexpr int32_t FreezeRotationX = 1 << 4;
inline constexpr int32_t FreezeRotationY = 1 << 5;
inline constexpr int32_t FreezeRotationZ = 1 << 6;
inline constexpr int32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
public:
    Vector3 velocity;         // world units per second
    Vector3 angularVelocity;  // radians per second about the world axes
    bool useGravity = true;
    bool isKinematic = false;
    int32_t constraints = RigidbodyConstraints::None;

    // The live body on the object of `t` or on its nearest ancestor that has one.
    static Rigidbody* FindAttached(const Transform& t);
    // One step of `dt` seconds: velocity (with gravity), then position and rotation.
    void Integrate(float dt, Vector3 gravity);

    template <class V>
    void Fields(V& v) {
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("constraints", constraints);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // index in the physics world while registered
};

}  // namespace engine
