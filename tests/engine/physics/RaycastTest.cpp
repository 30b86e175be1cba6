// Ray casts: each shape's surface, the nearest hit, layer masks, triggers and what the ray sees.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;

namespace {

// Casts rays through small scenes and checks which collider answers, how far away and with what
// normal. A table of shapes goes through one parameterized test, with a ray from the origin along
// +Z; the remaining tests cover the choice among several colliders, a start inside one, and when
// changes to a collider become visible. Raycasts read placements kept by the physics world, so a
// field or transform changed after a collider went live needs Physics::SyncTransforms() or a step
// before a ray can see it.
class Raycasts : public PhysicsScene {};

// One row of the shape table. The build function adds the collider and may move, turn or scale the
// object; distance and normal are not checked when hits is false.
struct ShapeCase {
    const char* name;
    void (*build)(GameObject& go);
    bool hits;
    float distance;  // from the origin along +Z to a shape placed at (0, 0, 10)
    Vector3 normal;
};

// Defined above the table because its rows use it, and objects in one source file are initialized
// from top to bottom.
const float SQRT2 = std::sqrt(2.0f);

const ShapeCase SHAPE_CASES[] = {
    {"Box",
     [](GameObject& go) {
         go.AddComponent<BoxCollider>()->size = {2, 2, 2};
     },
     true,
     9,
     {0, 0, -1}},
    {"BoxTurnedOnItsCorner",
     [](GameObject& go) {
         // Its corner points at the ray, just to the ray's right: the ray meets the left face.
         go.transform().SetPosition({0.3f, 0, 10});
         // Turned by 45 degrees, the near corner stands at x = 0.3, z = 10 - 1.414 = 8.586. The
         // ray passes 0.3 to its left, where the face has receded by another 0.3, hence 8.886.
         go.transform().SetEulerAngles({0, 45, 0});
         go.AddComponent<BoxCollider>()->size = {2, 2, 2};
     },
     true,
     10.3f - SQRT2,
     {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
    {"ThinBoxBesideTheRay",
     [](GameObject& go) {
         go.transform().SetPosition({2, 0, 10});
         // Spans x from -0.1 to 4.1, so the ray at x = 0 meets it although its centre is 2 away;
         // the front face is at 10 - 0.1 = 9.9.
         go.AddComponent<BoxCollider>()->size = {4.2f, 0.2f, 0.2f};
     },
     true,
     9.9f,
     {0, 0, -1}},
    {"ThinBoxTurnedAwayFromTheRay",
     [](GameObject& go) {
         go.transform().SetPosition({2, 0, 10});
         // The quarter turn lays the long side along Z, leaving x from 1.9 to 2.1, clear of the
         // ray.
         go.transform().SetEulerAngles({0, 90, 0});
         go.AddComponent<BoxCollider>()->size = {4.2f, 0.2f, 0.2f};
     },
     false,
     0,
     {}},
    {"ScaledBoxWithCentre",
     [](GameObject& go) {
         go.transform().SetLocalScale({1, 1, 4});
         auto* b = go.AddComponent<BoxCollider>();
         b->center = {0, 0, 0.25f};  // 1 world unit forward
         // Scale stretches the depth to 4 and the offset to 1, so the box is centred at z = 11 and
         // its front is at 11 - 2 = 9.
         b->size = {1, 1, 1};
     },
     true,
     9,
     {0, 0, -1}},
    {"Sphere",
     [](GameObject& go) { go.AddComponent<SphereCollider>()->radius = 1; },
     true,
     9,
     {0, 0, -1}},
    {"SphereJustBesideTheRay",
     [](GameObject& go) {
         go.transform().SetPosition({1.01f, 0, 10});
         go.AddComponent<SphereCollider>()->radius = 1;
     },
     false,
     0,
     {}},
    {"CapsuleAlongTheRay",
     [](GameObject& go) {
         auto* c = go.AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         // The height includes both round ends: the capsule reaches 1.5 from its centre, so the
         // ray meets the cap at 10 - 1.5 = 8.5.
         c->height = 3;
         c->direction = CapsuleAxis::Z;
     },
     true,
     8.5f,
     {0, 0, -1}},
    {"CapsuleAcrossTheRay",
     [](GameObject& go) {
         auto* c = go.AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 3;
     },
     true,
     9.5f,
     {0, 0, -1}},
    {"UprightCapsuleLaidAlongTheRay",
     [](GameObject& go) {
         // The default axis is upright, so this turn must carry it onto Z and give the same 8.5 as
         // the capsule built along Z.
         go.transform().SetEulerAngles({90, 0, 0});
         auto* c = go.AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 3;
     },
     true,
     8.5f,
     {0, 0, -1}},
    {"CapsuleCapBesideTheRay",
     [](GameObject& go) {
         go.transform().SetPosition({0, 2.1f, 10});
         auto* c = go.AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 3;  // its lower end reaches down to y = 0.6
     },
     false,
     0,
     {}},
};

class ShapeRays : public Raycasts, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRays, MeetEachShapeOnItsSurface) {
    const ShapeCase& c = GetParam();
    GameObject* go = w().CreateGameObject(c.name);
    go->transform().SetPosition({0, 0, 10});  // unless the case moves it
    c.build(*go);
    // Without this the ray would be tested against the collider as it was when added, with its
    // default size.
    Physics::SyncTransforms();  // the fields were set after the collider went live
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit), c.hits);
    if (!c.hits)
        return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The ray starts at the origin and runs along +Z, so the hit's z equals its distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
    EXPECT_EQ(hit.gameObject(), go);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeRays, ::testing::ValuesIn(SHAPE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Three boxes stand in line at z = 5, 10 and 15, and each cast shuts out one more of them. The
// near one is dropped by its layer, the middle one by the trigger rule, which leaves the far one.
TEST_F(Raycasts, TakeTheNearestHitThatTheMaskAndTriggerRuleAllow) {
    int water = Layers::NameToLayer("Water");
    // Made far first, so that creation order cannot pass for distance order.
    GameObject* far = Make("far", {0, 0, 15});
    Box(far, {1, 1, 1}, false);
    GameObject* middle = Make("middle", {0, 0, 10});
    Box(middle, {1, 1, 1}, true);
    GameObject* nearest = Make("near", {0, 0, 5});
    Box(nearest, {1, 1, 1}, false);
    nearest->SetLayer(water);
    Physics::SyncTransforms();

    // The near face is at 5 - 0.5 = 4.5. Were the direction used at its length of 2, the distance
    // would come out as 2.25.
    Ray ray({0, 0, 0}, {0, 0, 2});  // not unit length: made unit
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject(), nearest);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);

    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::UNLIMITED, ~(1 << water)));
    EXPECT_EQ(hit.gameObject(), middle);  // a trigger
    ASSERT_TRUE(
        Physics::Raycast(ray, hit, Physics::UNLIMITED, ~(1 << water), QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject(), far);

    // The limit ends 0.1 short of the nearest face, so nothing is in reach.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 4.4f));
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::UNLIMITED, 1 << 7));
    // A zero direction cannot be made unit and counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(Raycasts, ARayStartingInsideAColliderSeesOnlyWhatLiesBeyond) {
    GameObject* around = Make("around", {0, 0, 0});
    // The ray starts at the sphere's centre. Its far side, which the ray crosses on the way out,
    // must not be reported.
    around->AddComponent<SphereCollider>()->radius = 3;
    GameObject* beyond = Make("beyond", {0, 0, 10});
    Box(beyond, {1, 1, 1}, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), beyond);
}

TEST_F(Raycasts, SeeCollidersAsOfTheLastStepOrTheirEnabling) {
    GameObject* box = Make("box", {0, 0, 10});
    BoxCollider* collider = Box(box, {1, 1, 1}, false);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // no step needed

    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Enabling places the collider at z = 10 again, and this is the placement the next ray still
    // sees after the object has moved.
    collider->SetEnabled(true);

    box->transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // 10 - 0.5: the move to z = 20 has not reached the physics world yet.
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 19.5f);

    // Unlike a move, switching the object off takes effect for rays at once, with no sync or step
    // between.
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

}  // namespace
