// Junctions: which passages are reported, with which connection, in which order; moving a
// follower to another path from inside the report.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/path/PathTestSupport.h"

using namespace engine;
using path_test::ExpectNear;

namespace {

struct Passage {
    // Does not keep the node alive. The tests only compare it with the nodes they made.
    Node* node;
    int connection;
    double percent;  // the follower's fraction when it was reported
};

class Junction : public path_test::PathWorld {
protected:
    Node* MakeNode(const char* name) {
        return h.world().CreateGameObject(name)->AddComponent<Node>();
    }
    // Adds one entry for each passage, in the order the report lists them. The fraction is read
    // during the report, so all entries of one report share the one reached by the whole move.
    void Record(SplineFollower* f) {
        f->onNode.AddListener(nullptr, 1, [this, f](const auto& passed) {
            for (const auto& p : passed)
                passages.push_back({p.node.get(), p.connection, f->GetPercent()});
        });
    }
    std::vector<Passage> passages;
};

}  // namespace

TEST_F(Junction, ReportsTheConnectionOfTheFollowersPath) {
    SplineComputer* road = Road();  // points every 5 units
    SplineComputer* side = MakePath({{0, 0, 10}, {10, 0, 10}});
    Node* node = MakeNode("junction");
    // The side road is connected first so that the follower's own road gets index 1. A report that
    // simply gave the first connection would fail.
    node->AddConnection(side, 0);
    node->AddConnection(road, 2);
    SplineFollower* f = MakeFollower(road, 10);
    Record(f);
    // 0.9 s is 9 units, just short of the junction at 10. The next 0.2 s bring the follower to 11.
    h.StepSeconds(0.9);
    EXPECT_TRUE(passages.empty());
    h.StepSeconds(0.2);
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_EQ(passages[0].node, node);
    EXPECT_EQ(passages[0].connection, 1);
    EXPECT_GT(passages[0].percent, 0.5);  // reported after the move that crossed it
    h.StepSeconds(2);
    EXPECT_EQ(passages.size(), 1u);

    // On the way back it is passed again.
    f->direction = SplineDirection::Backward;
    h.StepSeconds(2);
    ASSERT_EQ(passages.size(), 2u);
    EXPECT_EQ(passages[1].connection, 1);
}

TEST_F(Junction, ArrivingCountsAndLeavingDoesNot) {
    SplineComputer* road = Road();
    Node* start = MakeNode("start");
    start->AddConnection(road, 0);
    Node* end = MakeNode("end");
    end->AddConnection(road, 4);
    SplineFollower* f = MakeFollower(road, 10);
    Record(f);
    // At fraction 0 the follower already stands on the start node, so moving off it is no passage,
    // while landing exactly on the last point is one. On the way back the roles change over.
    h.StepSeconds(3);  // leaves the start node, arrives at the end node
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_EQ(passages[0].node, end);
    EXPECT_DOUBLE_EQ(passages[0].percent, 1.0);
    f->direction = SplineDirection::Backward;
    h.StepSeconds(3);
    ASSERT_EQ(passages.size(), 2u);
    EXPECT_EQ(passages[1].node, start);
}

TEST_F(Junction, OneLongMoveReportsEveryNodeInTravelOrder) {
    SplineComputer* road = Road();
    // The nodes are made in the order of points 1, 3, 2, so the order of creation differs from the
    // order of travel, which is a, c, b going forward and b, c, a coming back.
    Node* a = MakeNode("a");
    a->AddConnection(road, 1);
    Node* b = MakeNode("b");
    b->AddConnection(road, 3);
    Node* c = MakeNode("c");
    c->AddConnection(road, 2);
    // At speed 0 only the SetPercent calls move the follower, and each makes one single long move.
    SplineFollower* f = MakeFollower(road, 0);
    Record(f);
    f->SetPercent(1, false, true);
    ASSERT_EQ(passages.size(), 3u);
    EXPECT_EQ(passages[0].node, a);
    EXPECT_EQ(passages[1].node, c);
    EXPECT_EQ(passages[2].node, b);
    passages.clear();
    f->SetPercent(0, false, true);
    ASSERT_EQ(passages.size(), 3u);
    EXPECT_EQ(passages[0].node, b);
    EXPECT_EQ(passages[2].node, a);
}

TEST_F(Junction, DisabledNodesAndOtherPathsAreNotReported) {
    SplineComputer* road = Road();
    // This path has the same points as the road, so its node lies right where the follower passes.
    // It must be left out because of its path, not its place.
    SplineComputer* other = Road();
    Node* off = MakeNode("off");
    off->AddConnection(road, 1);
    off->SetEnabled(false);
    Node* elsewhere = MakeNode("elsewhere");
    elsewhere->AddConnection(other, 2);
    SplineFollower* f = MakeFollower(road, 0);
    Record(f);
    f->SetPercent(1, false, true);
    EXPECT_TRUE(passages.empty());

    // Enabling is enough for the node to count again; its connection was kept while it was
    // disabled.
    off->SetEnabled(true);
    f->SetPercent(0, false, true);
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_EQ(passages[0].node, off);

    h.world().Destroy(&off->gameObject());
    h.Step();
    // The list still holds a pointer to the destroyed node from the last passage, so it is emptied
    // before the next check.
    passages.clear();
    f->SetPercent(1, false, true);
    EXPECT_TRUE(passages.empty());
}

TEST_F(Junction, ABadPointIndexIsReportedAndIgnored) {
    SplineComputer* road = Road();
    Node* node = MakeNode("broken");
    // The road's points are 0 to 4. The connection is kept in spite of the bad index, which is
    // what lets it count later.
    node->AddConnection(road, 9);
    EXPECT_TRUE(Log::Contains("broken"));
    SplineFollower* f = MakeFollower(road, 0);
    Record(f);
    f->SetPercent(1, false, true);
    EXPECT_TRUE(passages.empty());

    // Once the path has that point, passages there count.
    std::vector<SplinePoint> longer;
    for (int i = 0; i < 12; ++i)
        longer.push_back({{0, 0, float(i)}, Vector3::up()});
    // Twelve points make index 9 valid, at z = 9 of 11, fraction about 0.82, so going from 1 to 0
    // crosses it. The node is not touched again.
    road->SetPoints(longer);
    f->SetPercent(0, false, true);
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_EQ(passages[0].node, node);
}

TEST_F(Junction, AListenerCanMoveTheFollowerToTheOtherPath) {
    // What a junction switcher does: on the passage, move onto the connected path at its junction
    // point plus the distance already gone past it.
    SplineComputer* road = Road();
    SplineComputer* side = MakePath({{0, 0, 10}, {20, 0, 10}});
    Node* node = MakeNode("junction");
    // The order matters: the listener below takes connection 1 as its way out, so the side road
    // has to be added second.
    node->AddConnection(road, 2);
    node->AddConnection(side, 0);
    SplineFollower* f = MakeFollower(road, 6);
    double recorded = 0;
    bool motionBeforeNode = false;
    f->onMotionApplied.AddListener(nullptr, 1, [&] { recorded = f->GetPercent(); });
    int ends = 0;
    f->onEndReached.AddListener(nullptr, 2, [&](double) { ++ends; });
    f->onNode.AddListener(nullptr, 3, [&](const auto& passed) {
        // True only if the motion event came first in this frame. Otherwise recorded would still
        // hold the fraction of the frame before.
        motionBeforeNode = recorded == f->GetPercent();
        const Node::Connection& from = passed[0].node->connections()[size_t(passed[0].connection)];
        const Node::Connection& to = passed[0].node->connections()[1];
        // The distance is measured before the switch, while the fraction still belongs to the old
        // road. Lengths need the path's fractions, so the follower's own is unclipped first.
        double past = from.spline->CalculateLength(from.spline->GetPointPercent(from.pointIndex),
                                                   f->UnclipPercent(recorded));
        // SetSpline alone would keep the fraction of about 0.5, which is x = 10 on the side road.
        // SetPercent then puts the follower at the junction plus the distance past it, and as it
        // asks for no events, this listener is not called again from inside itself.
        f->SetSpline(to.spline.get());
        f->SetPercent(f->Travel(f->ClipPercent(to.spline->GetPointPercent(to.pointIndex)), past,
                                f->direction));
    });
    h.StepSeconds(2);  // 12 units: 10 to the junction, 2 along the side road
    EXPECT_TRUE(motionBeforeNode);
    EXPECT_EQ(f->spline(), side);
    ExpectNear(f->transform().position(), {2, 0, 10}, 1e-3f);
    ExpectNear(f->transform().forward(), {1, 0, 0}, 1e-4f);
    EXPECT_EQ(ends, 0);
}
