// Overlap of every pair of shapes, through trigger contacts: near misses and near touches; and
// boxes at exact boundaries.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;

namespace {

using Build = Collider* (*)(GameObject&);

// Tests shape overlap in two ways. The first table builds real colliders, a still trigger and a
// kinematic body, runs one step and reads the contact count, so placement and pair search take
// part too. The second table fills in WorldShape boxes by hand and calls Overlap directly, which
// lets a centre sit exactly on a face without rounding from transforms.
Collider* UnitBox(GameObject& go) {
    return go.AddComponent<BoxCollider>();
}
// Reaches 1 along its axes and 1.414 towards an edge. A straight cube and one turned by 45 degrees
// therefore meet below 2.414: at 2.3 they touch, at 2.5 they do not. Two facing edges that cross
// meet below 2.828, between the 2.8 and 2.9 of the edge cases.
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
    // Also sets the kind of contact: this side gets no body, so the second one has to bring it for
    // the pair to count.
    Build first;  // a still trigger at the origin
    Vector3 firstEuler;
    Build second;  // a kinematic body
    // All three are local to the frame object, so turning the frame leaves the two shapes as they
    // lie to each other.
    Vector3 position, euler, scale;
    bool touches;
    Vector3 frameEuler{};  // both placed in a turned frame
};

// Most cases come in pairs just inside and just outside the limit, so a test that is too generous
// fails as surely as one that is too strict. The scaled box reaches 0.5 * 3 = 1.5, and 1 + 1.5 =
// 2.5 is more than its distance of 2.4. The scaled ball must grow to radius 1: 1 + 0.5 covers 1.4,
// while two unscaled balls would reach only 1.0.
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
    // Turns both shapes together. Their world axes are then oblique, so their world boxes overlap
    // more widely and the exact test has to decide.
    frame->transform().SetEulerAngles(c.frameEuler);
    GameObject* a = Make("a", {0, 0, 0}, &frame->transform());
    a->transform().SetLocalEulerAngles(c.firstEuler);
    c.first(*a)->isTrigger = true;
    GameObject* b = Make("b", {0, 0, 0}, &frame->transform());
    // Set after Make, which puts the object at a world position; the case's values count from the
    // frame.
    b->transform().SetLocalPosition(c.position);
    b->transform().SetLocalEulerAngles(c.euler);
    b->transform().SetLocalScale(c.scale);
    b->AddComponent<Rigidbody>()->isKinematic = true;
    c.second(*b);
    h.Step();
    // There are just two colliders, so the count is 1 or 0 and says directly whether they met.
    EXPECT_EQ(w().Service<PhysicsWorld>().contactCount(), c.touches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShapeOverlaps, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes placed by hand, so a centre can sit exactly on a face: where the second box's centre lies
// in the first, the answer is given without the edge axes, and it must be the full test's answer
// at the very boundary too, for points, flat boxes and skewed axes alike.
WorldShape PlacedBox(Vector3 center, Vector3 halfExtents, Vector3 euler = {}) {
    // One rotation turns all three axes, so they stay unit length and at right angles; Skewed()
    // breaks the right angle on purpose.
    Quaternion q = Quaternion::Euler(euler);
    WorldShape s;
    s.center = center;
    s.axes[0] = q * Vector3::right();
    s.axes[1] = q * Vector3::up();
    s.axes[2] = q * Vector3::forward();
    s.halfExtents = halfExtents;
    return s;
}
// A box with no extent. Its turn does not change what it covers but still sets its axes, so the
// test has to cope with axes that carry no size.
WorldShape Point(Vector3 at, Vector3 euler = {}) {
    return PlacedBox(at, {0, 0, 0}, euler);
}
// Works on a copy, so the shared UNIT stays straight. Axis 0 becomes about (0.928, 0.371, 0):
// still unit length, but leaning towards axis 1.
WorldShape Skewed(WorldShape s) {
    s.axes[0] = Vector3{1, 0.4f, 0}.Normalized();
    return s;
}

struct PlacedCase {
    const char* name;
    WorldShape a, b;
    bool touches;
};

// The next float after 1, about 1.00000012: the smallest step that leaves a face at 1, so any
// tolerance added to the comparison would fail these cases.
const float ABOVE_ONE = std::nextafter(1.0f, 2.0f);
const WorldShape UNIT = PlacedBox({0, 0, 0}, {1, 1, 1});
// No thickness in Y: a point at y = 0 lies in it, and one at 1e-7 is already outside.
const WorldShape FLAT = PlacedBox({0, 0, 0}, {1, 0, 1});
// The rows copy the constants above, which therefore have to be defined first. A skewed box with a
// point at (0.9, 0.3, 0.5) has it at 0.9 * 0.928 + 0.3 * 0.371 = 0.947 along the leaning axis,
// still within 1.
const PlacedCase PLACED_CASES[] = {
    {"PointOnAFace", UNIT, Point({1, 0.5f, 0}), true},
    {"PointJustOffAFace", UNIT, Point({ABOVE_ONE, 0.5f, 0}), false},
    {"PointOnACorner", UNIT, Point({-1, 1, -1}), true},
    {"PointJustOffACorner", UNIT, Point({-1, 1, -ABOVE_ONE}), false},
    {"TurnedPointOnAFace", UNIT, Point({1, 0.5f, 0}, {30, 40, 50}), true},
    {"TurnedBoxCentredOnACorner", UNIT, PlacedBox({1, 1, 1}, {0.5f, 2, 0.1f}, {10, 20, 30}), true},
    {"PointInAFlatBox", FLAT, Point({0.5f, 0, -1}), true},
    {"PointJustAboveAFlatBox", FLAT, Point({0.5f, 1e-7f, 0}), false},
    {"FlatBoxesCrossing", FLAT, PlacedBox({0, 0, 0}, {0, 1, 1}), true},
    {"PointsAtOnePlace", Point({2, 3, 4}), Point({2, 3, 4}), true},
    {"PointsApart", Point({2, 3, 4}), Point({2, 3, 4.001f}), false},
    {"PointInASkewedBox", Skewed(UNIT), Point({0.9f, 0.3f, 0.5f}), true},
    {"BoxBesideASkewedBox", Skewed(UNIT), PlacedBox({2.5f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
};

// Needs no scene, since Overlap works on the two shapes alone.
class PlacedBoxes : public ::testing::TestWithParam<PlacedCase> {};

TEST_P(PlacedBoxes, TouchExactlyAtTheBoundary) {
    const PlacedCase& c = GetParam();
    EXPECT_EQ(Overlap(c.a, c.b), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PlacedBoxes, ::testing::ValuesIn(PLACED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
