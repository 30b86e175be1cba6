// Overlap of every pair of shapes, through trigger contacts: near misses and near touches.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;

namespace {

using Build = Collider* (*)(GameObject&);

Collider* UnitBox(GameObject& go) {
    return go.AddComponent<BoxCollider>();
}
Collider* CubeOfTwo(GameObject& go) {
    auto* b = go.AddComponent<BoxCollider>();
    b->size = {2, 2, 2};
    return b;
}
Collider* Ball(GameObject& go, float r) {
    auto* s = go.AddComponent<SphereCollider>();
    s->radius = r;
    return s;
}
Collider* Capsule(GameObject& go, float r, float height, CapsuleAxis axis) {
    auto* c = go.AddComponent<CapsuleCollider>();
    c->radius = r;
    c->height = height;
    c->direction = axis;
    return c;
}

struct OverlapCase {
    const char* name;
    Build first;  // a still trigger at the origin
    Vector3 firstEuler;
    Build second;  // a kinematic body
    Vector3 position, euler, scale;
    bool touches;
    Vector3 frameEuler{};  // both placed in a turned frame
};

const OverlapCase CASES[] = {
    {"BoxesAlmostTouching", CubeOfTwo, {}, CubeOfTwo, {1.99f, 0, 0}, {}, {1, 1, 1}, true},
    {"BoxesJustApart", CubeOfTwo, {}, CubeOfTwo, {2.01f, 0, 0}, {}, {1, 1, 1}, false},
    {"TurnedBoxReachesFurther",
     CubeOfTwo,
     {},
     CubeOfTwo,
     {2.3f, 0, 0},
     {0, 45, 0},
     {1, 1, 1},
     true},
    {"TurnedBoxStillApart", CubeOfTwo, {}, CubeOfTwo, {2.5f, 0, 0}, {0, 45, 0}, {1, 1, 1}, false},
    // Two edges meet across each other; only an edge-edge axis can tell them apart, and in a turned
    // frame neither can the world boxes.
    {"EdgesCrossing",
     CubeOfTwo,
     {0, 45, 0},
     CubeOfTwo,
     {2.8f, 0, 0},
     {0, 0, 45},
     {1, 1, 1},
     true,
     {30, 20, 10}},
    {"EdgesJustApart",
     CubeOfTwo,
     {0, 45, 0},
     CubeOfTwo,
     {2.9f, 0, 0},
     {0, 0, 45},
     {1, 1, 1},
     false,
     {30, 20, 10}},
    {"ScaledBoxReaches", CubeOfTwo, {}, UnitBox, {2.4f, 0, 0}, {}, {3, 1, 1}, true},
    {"BallOffTheCornerApart",
     CubeOfTwo,
     {},
     [](GameObject& go) { return Ball(go, 0.8f); },
     {1.5f, 1.5f, 1.5f},
     {},
     {1, 1, 1},
     false},
    {"BallOffTheCornerTouching",
     CubeOfTwo,
     {},
     [](GameObject& go) { return Ball(go, 0.9f); },
     {1.5f, 1.5f, 1.5f},
     {},
     {1, 1, 1},
     true},
    {"CapsuleOverTheEdgeTouching",
     CubeOfTwo,
     {},
     [](GameObject& go) { return Capsule(go, 1.2f, 8, CapsuleAxis::X); },
     {0, 1.8f, 1.8f},
     {},
     {1, 1, 1},
     true},
    {"CapsuleOverTheEdgeApart",
     CubeOfTwo,
     {},
     [](GameObject& go) { return Capsule(go, 1.05f, 8, CapsuleAxis::X); },
     {0, 1.8f, 1.8f},
     {},
     {1, 1, 1},
     false},
    // Nearest to the box in its middle, far from it at both ends.
    {"SlantedCapsuleMiddleTouching",
     CubeOfTwo,
     {},
     [](GameObject& go) { return Capsule(go, 0.9f, 6, CapsuleAxis::X); },
     {1.6f, 1.6f, 0},
     {0, 0, -45},
     {1, 1, 1},
     true},
    {"SlantedCapsuleMiddleApart",
     CubeOfTwo,
     {},
     [](GameObject& go) { return Capsule(go, 0.8f, 6, CapsuleAxis::X); },
     {1.6f, 1.6f, 0},
     {0, 0, -45},
     {1, 1, 1},
     false},
    {"CapsulesCrossingTouching",
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::X); },
     {},
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::Y); },
     {0, 0, 0.9f},
     {},
     {1, 1, 1},
     true},
    {"CapsulesCrossingApart",
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::X); },
     {},
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::Y); },
     {0, 0, 1.1f},
     {},
     {1, 1, 1},
     false},
    {"BallBesideCapsuleApart",
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::Y); },
     {},
     [](GameObject& go) { return Ball(go, 0.5f); },
     {1.2f, 1.4f, 0},
     {},
     {1, 1, 1},
     false},
    {"BallBesideCapsuleTouching",
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::Y); },
     {},
     [](GameObject& go) { return Ball(go, 0.5f); },
     {0.9f, 1.4f, 0},
     {},
     {1, 1, 1},
     true},
    {"BallAboveCapsuleEndApart",
     [](GameObject& go) { return Capsule(go, 0.5f, 4, CapsuleAxis::Y); },
     {},
     [](GameObject& go) { return Ball(go, 0.5f); },
     {0, 2.55f, 0},
     {},
     {1, 1, 1},
     false},
    {"ScaledBallsTouching",
     [](GameObject& go) { return Ball(go, 0.5f); },
     {},
     [](GameObject& go) { return Ball(go, 0.5f); },
     {1.4f, 0, 0},
     {},
     {2, 1, 1},
     true},
};

class ShapeOverlaps : public PhysicsScene, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ShapeOverlaps, TouchExactlyWhenTheShapesMeet) {
    const OverlapCase& c = GetParam();
    GameObject* frame = Make("frame", {0, 0, 0});
    frame->transform().SetEulerAngles(c.frameEuler);
    GameObject* a = Make("a", {0, 0, 0}, &frame->transform());
    a->transform().SetLocalEulerAngles(c.firstEuler);
    c.first(*a)->isTrigger = true;
    GameObject* b = Make("b", {0, 0, 0}, &frame->transform());
    b->transform().SetLocalPosition(c.position);
    b->transform().SetLocalEulerAngles(c.euler);
    b->transform().SetLocalScale(c.scale);
    b->AddComponent<Rigidbody>()->isKinematic = true;
    c.second(*b);
    h.Step();
    EXPECT_EQ(w().Service<PhysicsWorld>().contactCount(), c.touches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShapeOverlaps, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
