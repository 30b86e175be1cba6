// Followers: speed, direction, start position, clip range, ends, orientation, path changes.
#include <gtest/gtest.h>

#include "tests/engine/path/PathTestSupport.h"

using namespace engine;
using path_test::ExpectNear;

namespace {

// Counts a follower's events and keeps the fractions they carried.
struct EventLog {
    int motion = 0, end = 0, beginning = 0, nodes = 0;
    // -1 lies outside the 0 to 1 range of a fraction, so an event that never came can be told from
    // one that reported either end.
    double lastEnd = -1, lastBeginning = -1;
    // The listeners keep a pointer to this log, so it must stay alive and in place for as long as
    // the follower can raise events. The tests step the world only while their log is in scope.
    void Attach(SplineFollower* f) {
        f->onMotionApplied.AddListener(nullptr, 1, [this] { ++motion; });
        f->onEndReached.AddListener(nullptr, 2, [this](double p) {
            ++end;
            lastEnd = p;
        });
        f->onBeginningReached.AddListener(nullptr, 3, [this](double p) {
            ++beginning;
            lastBeginning = p;
        });
        // Counts reports, not nodes: one report carries a list and may name several nodes crossed
        // by the same move.
        f->onNode.AddListener(nullptr, 4, [this](const auto&) { ++nodes; });
    }
};

// Adds only a suite name. The world and the helpers come from PathWorld, and gtest builds a new
// fixture for each test, so no path or follower carries over.
class Follower : public path_test::PathWorld {};

}  // namespace

// Fractions go by length, not by point index. The gaps here are 2 and 38, so 5 units in is 5/40 =
// 0.125, while counting points evenly would give about 0.54.
TEST_F(Follower, MovesAtItsSpeedInWorldUnitsPerSecond) {
    SplineComputer* path = MakePath({{0, 0, 0}, {0, 0, 2}, {0, 0, 40}});  // uneven points
    SplineFollower* f = MakeFollower(path, 5);
    h.StepSeconds(1);
    EXPECT_NEAR(f->transform().position().z, 5, 0.01);
    EXPECT_NEAR(f->GetPercent(), 5.0 / 40, 1e-3);
    EXPECT_NEAR(f->result().percent, f->GetPercent(), 1e-12);
    // Speed is a plain field read as the follower moves, so a change needs no further call: 5
    // units from the first second plus 10 from this one make 15.
    f->followSpeed = 10;
    h.StepSeconds(1);
    EXPECT_NEAR(f->transform().position().z, 15, 0.02);
    ExpectNear(f->transform().forward(), {0, 0, 1}, 1e-4f);
    // At half speed of time, one stepped second is worth 0.5 s to the follower: 10 * 0.5 adds 5
    // units to 15.
    h.world().clock().SetTimeScale(0.5);  // game time
    h.StepSeconds(1);
    EXPECT_NEAR(f->transform().position().z, 20, 0.03);
}

TEST_F(Follower, SmoothCurveSpeedIsSteady) {
    auto* path = MakePath({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {30, 0, 10}}, false);
    SplineFollower* f = MakeFollower(path, 6);
    // One step is taken before measuring, so that the loop compares only frames of a follower that
    // has already started.
    h.Step();
    // The chords add up to more than 42 units and these steps cover about 6, so the end, where a
    // move would be cut short, is not reached.
    for (int i = 0; i < 60; ++i) {
        Vector3 before = f->transform().position();
        h.Step();
        // A chord is a little shorter than its arc; a frame's arc is 0.1.
        EXPECT_NEAR(Vector3::Distance(before, f->transform().position()), 0.1, 0.002) << i;
    }
}

TEST_F(Follower, ReportsEachEndOnceInItsDirectionOfTravel) {
    SplineComputer* path = Road();
    SplineFollower* f = MakeFollower(path, 10);
    EventLog log;
    log.Attach(f);
    h.StepSeconds(3);  // reaches the end after 2 s and stays there
    EXPECT_EQ(log.end, 1);
    EXPECT_DOUBLE_EQ(log.lastEnd, 1.0);
    EXPECT_EQ(log.beginning, 0);
    EXPECT_DOUBLE_EQ(f->GetPercent(), 1.0);
    EXPECT_EQ(log.motion, 180);  // a move every frame while following, even when held at the end

    // Turning round while standing at the end is not an arrival, so the end count must stay at 1.
    // The way back takes 2 s of the 3, and the last second at 0 must not report the beginning
    // again.
    f->direction = SplineDirection::Backward;
    h.StepSeconds(3);
    EXPECT_EQ(log.beginning, 1);
    EXPECT_DOUBLE_EQ(log.lastBeginning, 0.0);
    EXPECT_EQ(log.end, 1);
    EXPECT_NEAR(f->transform().position().z, 0, 1e-5);
}

TEST_F(Follower, StopsWhenNotFollowingOrDisabled) {
    SplineFollower* f = MakeFollower(Road(), 10);
    EventLog log;
    log.Attach(f);
    h.StepFrames(6);
    // Six frames of 10/60 unit make about 1 unit. The bar of 0.5 only asks that it clearly moved,
    // and z is then the mark that both pauses are compared with.
    float z = f->transform().position().z;
    EXPECT_GT(z, 0.5f);

    f->follow = false;
    h.StepFrames(6);
    EXPECT_FLOAT_EQ(f->transform().position().z, z);
    f->follow = true;
    // Following is switched back on first, so that being disabled is the only thing that can hold
    // the follower during the next six frames.
    f->SetEnabled(false);
    h.StepFrames(6);
    EXPECT_FLOAT_EQ(f->transform().position().z, z);
    // The 6 are those of the first stretch: neither pause may raise a motion event, unlike
    // standing at the end of the path, where the events go on.
    EXPECT_EQ(log.motion, 6);

    f->SetEnabled(true);
    h.StepFrames(6);
    EXPECT_GT(f->transform().position().z, z + 0.5f);
}

TEST_F(Follower, StartPositionAppliesAtStartAndWhenSet) {
    SplineComputer* path = Road();
    auto* f = h.world().CreateGameObject("f")->AddComponent<SplineFollower>();
    // With following off, only the placement calls below and Start can change the fraction.
    f->follow = false;
    f->SetSpline(path);
    // A quarter of the 20 units is z = 5, and the object is there before any frame has run.
    f->SetStartPosition(0.25);
    EXPECT_NEAR(f->transform().position().z, 5, 1e-4);
    // Moves it away from 0.25 before the first frame, so that the check after Step can tell
    // Start's placement from the earlier one.
    f->SetPercent(0.5);
    h.Step();  // Start puts it back at its start position
    EXPECT_NEAR(f->GetPercent(), 0.25, 1e-9);

    f->SetStartPosition(0.75);  // already started: takes effect at once
    EXPECT_NEAR(f->transform().position().z, 15, 1e-4);
}

TEST_F(Follower, SetPercentFiresNothingUnlessAsked) {
    SplineComputer* path = Road();
    auto* node = h.world().CreateGameObject("node")->AddComponent<Node>();
    // Point 2 of the road is at z = 10 of 20, fraction 0.5.
    node->AddConnection(path, 2);
    SplineFollower* f = MakeFollower(path, 0);
    f->follow = false;
    EventLog log;
    log.Attach(f);

    // These jumps touch both ends and cross the node at 0.5, so each kind of event would have had
    // its chance to fire.
    f->SetPercent(1);
    f->SetPercent(0);
    f->SetPercent(0.6);
    EXPECT_EQ(log.motion + log.end + log.beginning + log.nodes, 0);
    EXPECT_NEAR(f->transform().position().z, 12, 1e-4);  // but the object was placed

    f->SetPercent(0.2, false, true);  // crosses the node at 0.5
    EXPECT_EQ(log.nodes, 1);
    // The second argument asks for the end events and the third for the node events, each on its
    // own. Neither brings a motion event, as the last check shows: that one belongs to frames of
    // following.
    f->SetPercent(1, true);
    EXPECT_EQ(log.end, 1);
    EXPECT_EQ(log.motion, 0);
}

TEST_F(Follower, KeepsItsFractionOnANewPath) {
    SplineComputer* a = Road();
    SplineComputer* b = MakePath({{50, 0, 0}, {50, 0, 100}});
    SplineFollower* f = MakeFollower(a, 10);
    h.StepSeconds(1.5);  // 0.75 of a
    double p = f->GetPercent();
    EXPECT_NEAR(p, 0.75, 1e-3);
    // The fraction is kept, not the distance. 15 units of 20 is 0.75, which is z = 75 on the new
    // path of 100 units, and the object is moved there at once, without a Step.
    f->SetSpline(b);
    EXPECT_DOUBLE_EQ(f->GetPercent(), p);
    ExpectNear(f->transform().position(), b->EvaluatePosition(p), 1e-4f);
    EXPECT_EQ(f->spline(), b);
    h.Step();
    EXPECT_GT(f->transform().position().z, 75.0f);
}

TEST_F(Follower, ClipRangeLimitsTheFollowerAndConvertsFractions) {
    SplineComputer* path = Road();
    SplineFollower* f = MakeFollower(path, 10);
    // The clip leaves z from 5 to 15, 10 units of the road's 20. The follower's own fractions then
    // run from 0 to 1 over that stretch, while the path's fractions still run over the whole road.
    f->clipFrom = 0.25;
    f->clipTo = 0.75;
    // Unclipping maps p to 0.25 + p * 0.5. At 0.5 both scales agree, so the next line, with 0
    // giving 0.25, is the one that shows the conversion.
    EXPECT_DOUBLE_EQ(f->UnclipPercent(0.5), 0.5);
    EXPECT_DOUBLE_EQ(f->UnclipPercent(0), 0.25);
    // The way back is (0.625 - 0.25) / 0.5 = 0.75. For 0.9 the same sum gives 1.3, which is held
    // at 1.
    EXPECT_DOUBLE_EQ(f->ClipPercent(0.625), 0.75);
    EXPECT_DOUBLE_EQ(f->ClipPercent(0.9), 1.0);
    EXPECT_DOUBLE_EQ(f->ClipPercent(f->UnclipPercent(0.3)), 0.3);
    EXPECT_NEAR(f->Travel(0, 5, SplineDirection::Forward), 0.5, 1e-9);  // 5 of the clip's 10

    EventLog log;
    log.Attach(f);
    h.StepSeconds(2);
    EXPECT_EQ(log.end, 1);
    EXPECT_DOUBLE_EQ(log.lastEnd, 1.0);
    EXPECT_NEAR(f->transform().position().z, 15, 1e-4);
    // The sample carries the path's fraction, 0.75, while the end event carried the follower's
    // own, 1.0. Code that passes one to the other has to convert it.
    EXPECT_DOUBLE_EQ(f->result().percent, 0.75);
}

TEST_F(Follower, FacesItsTravelAndTheOffsetTurnsIt) {
    struct Case {
        const char* name;
        SplineDirection dir;
        Vector3 offset;
        Vector3 forward;
    };
    // A follower faces where it travels, so going backward along +Z it looks to -Z. The offset is
    // in degrees and is applied on top: 180 about Y turns -Z to +Z, and 90 turns +Z to +X.
    const Case CASES[] = {
        {"forward", SplineDirection::Forward, {0, 0, 0}, {0, 0, 1}},
        {"backward", SplineDirection::Backward, {0, 0, 0}, {0, 0, -1}},
        {"backing, turned round", SplineDirection::Backward, {0, 180, 0}, {0, 0, 1}},
        {"forward, quarter turn", SplineDirection::Forward, {0, 90, 0}, {1, 0, 0}},
    };
    SplineComputer* path = Road();
    for (const Case& c : CASES) {
        SplineFollower* f = MakeFollower(path, 4);
        // Starting in the middle leaves room both ways, so one step is enough to put z above or
        // below 10.
        f->SetStartPosition(0.5);
        f->direction = c.dir;
        f->rotationOffset = c.offset;
        h.Step();
        ExpectNear(f->transform().forward(), c.forward, 1e-4f);
        ExpectNear(f->transform().up(), {0, 1, 0}, 1e-4f);
        // The offset may turn the object but must not change its way: the side of z = 10 depends
        // on the direction alone.
        EXPECT_EQ(f->transform().position().z > 10, c.dir == SplineDirection::Forward) << c.name;
    }
}

TEST_F(Follower, CarBackingOutKeepsItsNoseTowardTheSpot) {
    // The approach ends in the spot at the origin heading +Z; the exit leg bends in from the side
    // and also ends in the spot.
    SplineComputer* approach = MakePath({{0, 0, -20}, {0, 0, -10}, {0, 0, 0}}, false);
    SplineComputer* exit = MakePath({{12, 0, -12}, {4, 0, -8}, {0, 0, -3}, {0, 0, 0}}, false);
    SplineFollower* car = MakeFollower(approach, 10);
    // 2.5 s at 10 units per second is 25 units, more than the 20 of the approach, so the car is
    // standing at the end.
    h.StepSeconds(2.5);
    ASSERT_DOUBLE_EQ(car->GetPercent(), 1.0);
    Vector3 nose = car->transform().forward();
    ExpectNear(nose, {0, 0, 1}, 1e-3f);

    // The fraction 1 is kept, and on both paths it is the origin, so the change itself does not
    // move the car.
    car->SetSpline(exit);
    car->direction = SplineDirection::Backward;
    // Travelling backward from the spot the car would face -Z. The half turn brings the nose back
    // to +Z, so direction and offset have to change together before the next frame.
    car->rotationOffset = {0, 180, 0};
    h.Step();
    EXPECT_GT(Vector3::Dot(car->transform().forward(), nose), 0.99f);  // no flip at the change
    // The exit's chords add up to about 18.3 units, some 110 frames at 1/6 unit each. The limit of
    // 120 ends the loop if the car gets stuck, and the check after it then fails.
    for (int i = 0; i < 120 && car->GetPercent() > 0; ++i) {
        // The step before the loop has already moved the car off the origin, so this vector has a
        // direction. A dot product above 0.5 keeps the nose within 60 degrees of the spot.
        Vector3 toSpot = (Vector3{0, 0, 0} - car->transform().position()).Normalized();
        EXPECT_GT(Vector3::Dot(car->transform().forward(), toSpot), 0.5f) << i;
        // Moving tail first: the motion is against the nose.
        Vector3 before = car->transform().position();
        h.Step();
        Vector3 moved = car->transform().position() - before;
        // A frame without movement has a zero vector, whose dot product of 0 would fail the strict
        // comparison.
        if (moved.SqrMagnitude() > 0) {
            EXPECT_LT(Vector3::Dot(moved, car->transform().forward()), 0);
        }
    }
    EXPECT_DOUBLE_EQ(car->GetPercent(), 0.0);
}

TEST_F(Follower, ACopyKeepsItsSettingsAndItsOwnPath) {
    // Path and follower hang under one root so that a single Instantiate copies both. Only then
    // can the copied follower refer to the copied path.
    GameObject* root = h.world().CreateGameObject("car");
    auto* path =
        h.world().CreateGameObject("road", &root->transform())->AddComponent<SplineComputer>();
    path->SetPoints(path_test::Points({{0, 0, 0}, {0, 0, 10}}));
    auto* f =
        h.world().CreateGameObject("body", &root->transform())->AddComponent<SplineFollower>();
    f->SetSpline(path);
    f->followSpeed = 3;
    // Following off and backward travel both differ from how a new follower behaves, so a copy
    // that lost either would show it.
    f->follow = false;
    f->direction = SplineDirection::Backward;
    f->rotationOffset = {0, 180, 0};
    f->clipFrom = 0.1;
    f->clipTo = 0.9;
    f->SetStartPosition(0.4);

    GameObject* copy = h.world().Instantiate(*root);
    auto* cf = copy->transform().Find("body")->gameObject().GetComponent<SplineFollower>();
    auto* cp = copy->transform().Find("road")->gameObject().GetComponent<SplineComputer>();
    ASSERT_TRUE(cf && cp);
    // The reference must lead to the path inside the copy. If it still led to the original, moving
    // the copied car's road would leave its body behind.
    EXPECT_EQ(cf->spline(), cp);
    EXPECT_FLOAT_EQ(cf->followSpeed, 3);
    EXPECT_FALSE(cf->follow);
    EXPECT_EQ(cf->direction, SplineDirection::Backward);
    EXPECT_EQ(cf->rotationOffset, (Vector3{0, 180, 0}));
    EXPECT_DOUBLE_EQ(cf->clipFrom, 0.1);
    EXPECT_DOUBLE_EQ(cf->clipTo, 0.9);
    EXPECT_DOUBLE_EQ(cf->startPosition(), 0.4);
    // Runs Start on the copy, which places it at the copied start position. As following is off,
    // it is still exactly there after the frame.
    h.Step();
    EXPECT_DOUBLE_EQ(cf->GetPercent(), 0.4);
}

// A follower standing at its end stays put without moving its object again, yet still takes back
// its place when something else moved it or its parent, and follows its path when that moves.
TEST_F(Follower, AtRestItStillAnswersEveryChangeAroundIt) {
    SplineComputer* path = Road();
    GameObject* parent = h.world().CreateGameObject("parent");
    // At 100 units per second the 20 units take about 12 frames, so 30 leave it well at rest.
    SplineFollower* f = MakeFollower(path, 100);
    f->transform().SetParent(&parent->transform());
    EventLog log;
    log.Attach(f);
    h.StepFrames(30);  // well past the end
    ASSERT_EQ(f->GetPercent(), 1);
    // The version serves as a record of writes to the transform: if it is unchanged, nothing has
    // set the object's place, not even to the same values.
    const unsigned resting = f->transform().version();
    h.StepFrames(2);
    EXPECT_EQ(f->transform().version(), resting) << "nothing changed: the object is not touched";
    EXPECT_EQ(log.motion, 32) << "the motion event still comes every frame";

    f->transform().SetPosition({3, 0, 0});
    h.Step();
    ExpectNear(f->transform().position(), {0, 0, 20}, 1e-4f);
    // The parent carries the follower away without anyone setting the follower itself. Its world
    // place and facing must come back, which takes a new local pose under the turned parent.
    parent->transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    h.Step();
    ExpectNear(f->transform().position(), {0, 0, 20}, 1e-4f);
    ExpectNear(f->transform().forward(), {0, 0, 1}, 1e-4f);
    path->transform().SetPosition({0, 2, 0});  // points are local to the path's object
    h.Step();
    ExpectNear(f->transform().position(), {0, 2, 20}, 1e-4f);
    f->direction = SplineDirection::Backward;
    f->follow = false;
    // With following off no frame would apply the new direction, so Rebuild has to place the
    // object by itself, at once.
    f->Rebuild();
    ExpectNear(f->transform().forward(), {0, 0, -1}, 1e-4f);
}

// A resting follower compares its sample only after sampling again: its path built again with the
// same curve leaves the object alone, and each real edit, back and forth, places it anew.
TEST_F(Follower, AtRestItFollowsEachEditOfItsPath) {
    SplineComputer* path = Road();
    SplineFollower* f = MakeFollower(path, 100);
    h.StepFrames(30);
    ASSERT_EQ(f->GetPercent(), 1);
    const unsigned resting = f->transform().version();
    path->SetLinear(true);  // rebuilt, the same curve
    h.Step();
    EXPECT_EQ(f->transform().version(), resting);
    // Going back to 0 and then to 2 again catches a comparison against an outdated sample. Point 4
    // is the last one, so fraction 1 lies on it whatever the new length is.
    for (float x : {2.0f, 0.0f, 2.0f}) {
        path->SetPointPosition(4, {x, 0, 20});
        h.Step();
        ExpectNear(f->transform().position(), {x, 0, 20}, 1e-5f);
        // A second frame without an edit checks that the follower stays at the new place and does
        // not return to the earlier one.
        h.Step();
        ExpectNear(f->transform().position(), {x, 0, 20}, 1e-5f);
    }
}
