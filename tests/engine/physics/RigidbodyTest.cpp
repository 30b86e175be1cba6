// Bodies: velocity and gravity integrated in the physics step, constraints, kinematic bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace physics_test;

namespace {

// Runs bodies without obstacles through whole frames and compares velocity, position and turn with
// values worked out by hand. Free() makes a body with default settings, so gravity acts on it
// unless a test turns it off. Sixty frames make one second at normal time scale, which is what the
// expected numbers rest on.
class Bodies : public PhysicsScene {
protected:
    Rigidbody* Free(Vector3 position) {
        GameObject* go = Make("body", position);
        return go->AddComponent<Rigidbody>();
    }
};

TEST_F(Bodies, FallUnderGravityStepByStep) {
    Rigidbody* rb = Free({0, 10, 0});
    h.StepFrames(60);
    // Semi-implicit Euler: velocity first, then position, once per frame.
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
    // The fall is the sum of 9.81 * k / 3600 for k = 1 to 60, which is 9.81 * 1830 / 3600 = 4.987.
    // Moving before updating the velocity would give the factor 59 / 120 instead.
    EXPECT_NEAR(rb->transform().position().y, 10 - 9.81f * (61.0f / 120.0f), 1e-3f);
}

TEST_F(Bodies, MoveByVelocityInScaledTime) {
    Rigidbody* rb = Free({0, 0, 0});
    rb->useGravity = false;
    rb->velocity = {1, 0, 2};
    h.StepFrames(60);
    EXPECT_NEAR(rb->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(rb->transform().position().z, 2, 1e-4f);
    Time::SetTimeScale(0.5f);
    h.StepFrames(60);
    // One second at half speed adds 1 to the 2 already covered. With the scale at 0 the next ten
    // frames add nothing.
    EXPECT_NEAR(rb->transform().position().z, 3, 1e-4f);
    Time::SetTimeScale(0);
    h.StepFrames(10);
    EXPECT_NEAR(rb->transform().position().z, 3, 1e-4f);
}

TEST_F(Bodies, KinematicBodiesAreLeftToOthers) {
    Rigidbody* rb = Free({0, 0, 0});
    rb->isKinematic = true;
    rb->velocity = {0, 0, 8};
    h.StepFrames(30);
    EXPECT_EQ(rb->transform().position(), Vector3::zero());
    // The step neither uses nor clears a kinematic body's velocity, so the body moves off with it
    // once released: 8 for half a second gives 4.
    EXPECT_EQ(rb->velocity, (Vector3{0, 0, 8}));

    // Turned loose, as a car leaving the road is.
    rb->isKinematic = false;
    rb->useGravity = false;
    h.StepFrames(30);
    EXPECT_NEAR(rb->transform().position().z, 4, 1e-4f);
}

struct SpinCase {
    const char* name;
    int32_t constraints;
    float turnedDegrees;  // about Y after half a turn's worth of spin
};

class BodySpin : public Bodies, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(BodySpin, FrozenRotationAxesDoNotTurn) {
    Rigidbody* rb = Free({0, 0, 0});
    rb->useGravity = false;
    rb->constraints = GetParam().constraints;
    rb->angularVelocity = {0, Mathf::PI, 0};  // half a turn per second
    // Thirty frames are half a second, so a free body turns by a quarter turn, 90 degrees.
    h.StepFrames(30);
    EXPECT_NEAR(rb->transform().eulerAngles().y, GetParam().turnedDegrees, 1e-2f);
    // A frozen axis must have its spin set to zero as well, not just be left out of the turn.
    EXPECT_EQ(rb->angularVelocity.y == 0, GetParam().turnedDegrees == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, BodySpin,
    ::testing::Values(
        SpinCase{"Free", RigidbodyConstraints::None, 90},
        SpinCase{"OtherAxesFrozen",
                 RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, 90},
        SpinCase{"RotationFrozen", RigidbodyConstraints::FreezeRotation, 0},
        SpinCase{"AllFrozen", RigidbodyConstraints::FreezeAll, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, FrozenPositionAxesHoldEvenUnderGravity) {
    Rigidbody* rb = Free({0, 5, 0});
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->velocity = {3, 0, 0};
    h.StepFrames(60);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 5);
    // Gravity must not pile up behind the frozen axis, or the body would shoot down once it is
    // released.
    EXPECT_EQ(rb->velocity.y, 0);
    EXPECT_NEAR(rb->transform().position().x, 3, 1e-4f);
}

TEST_F(Bodies, ABodyMovedByPhysicsIsTestedWhereItLandsInTheSameStep) {
    Volume("zone", {0, 0, 0});
    Rigidbody* rb = Free({-1.3f, 0, 0});
    rb->gameObject().AddComponent<SphereCollider>()->radius = 0.25f;
    rb->useGravity = false;
    rb->velocity = {6, 0, 0};  // 0.1 per frame: inside after the first move
    h.Step();
    // The ball's right edge starts at -1.3 + 0.25 = -1.05, outside the zone's face at -1, and
    // lands at -0.95. Two messages, one for each side, show that the test came after the move.
    EXPECT_EQ(Take().size(), 2u);
}

}  // namespace
