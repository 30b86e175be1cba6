// Agents walking a surface in a headless world: arrival as a caller tests it, timing, snapping,
// redirection, stops and bad requests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavTypes.h"
#include "tests/support/Support.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Lies flat at height 0, with the corners in the x-z plane.
NavPolygon Box(float x0, float z0, float x1, float z1) {
    return {{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}};
}

float BoxDistance(Vector3 p, float x0, float z0, float x1, float z1) {
    float dx = std::max({x0 - p.x, 0.0f, p.x - x1}), dz = std::max({z0 - p.z, 0.0f, p.z - z1});
    return std::hypot(dx, dz);
}

float Planar(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The way a walking figure decides it has arrived.
bool Arrived(const NavMeshAgent& a) {
    // Zero velocity alone is not enough: a halted agent far from its goal fails the distance test.
    // Nor is distance alone, because an agent inside its stopping distance may still be braking on
    // its path.
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || a.velocity().SqrMagnitude() == 0);
}

class AgentWalk : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavTypes();  // before any use names the types by their C++ names
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        surface = h.world().CreateGameObject("Ground")->AddComponent<NavSurface>();
        // A 20 x 20 yard with a 2 x 2 block in the middle and a fenced-off island to the east.
        surface->outlines = {Box(-10, -10, 10, 10), Box(20, -2, 24, 2)};
        surface->holes = {Box(-1, -1, 1, 1)};
        surface->agentRadius = 0.25f;
        // The component was added before its polygons and radius were set, so the graph has to be
        // built from them now.
        surface->Build();
        agent = MakeAgent({-5, 0, 0});
    }

    NavMeshAgent* MakeAgent(Vector3 at) {
        GameObject* go = h.world().CreateGameObject("Walker");
        // Placed before the agent component is added, so the agent begins at this spot.
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    Vector3 Position() const { return agent->transform().position(); }

    // Steps until the agent has arrived; the seconds taken, or -1 after `limit` seconds.
    double WalkUntilArrived(double limit = 20) {
        for (int frame = 1; frame <= int(limit / kFrame); ++frame) {
            Vector3 before = Position();
            // Read before the step, so that the comparison after it covers exactly one frame.
            float remaining = agent->remainingDistance();
            h.Step();
            maxStep = std::max(maxStep, Planar(before, Position()));
            // The small tolerance absorbs float rounding; a larger rise would mean overshooting or
            // walking back.
            if (agent->remainingDistance() > remaining + 1e-4f)
                remainingRose = true;
            // Under way it must not look arrived to a caller that reads the velocity.
            if (agent->hasPath() && agent->velocity().SqrMagnitude() == 0)
                stillWithPath = true;
            nearestToBlock = std::min(nearestToBlock, BoxDistance(Position(), -1, -1, 1, 1));
            // Arrival in the very first frame still returns one frame's time, so any result above
            // 0 means success.
            if (Arrived(*agent))
                return frame * kFrame;
        }
        return -1;
    }

    testing_support::WorldHarness h;
    NavSurface* surface = nullptr;
    NavMeshAgent* agent = nullptr;
    // These four gather over every WalkUntilArrived call of a test and cover only the frames
    // stepped there. A test that judges several walks separately must reset what it checks.
    float maxStep = 0;
    bool remainingRose = false;
    bool stillWithPath = false;
    float nearestToBlock = std::numeric_limits<float>::infinity();
};

TEST_F(AgentWalk, WalksAroundTheBlockAndReportsArrival) {
    ASSERT_TRUE(agent->SetDestination({5, 0, 0.1f}));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GE(agent->corners().size(), 4u) << "bends at two corners of the block";
    // The goal's z of 0.1 makes the +z side shorter. Around the block grown by 0.25 the way is
    // about 3.95 + 2.5 + 3.92 = 10.38, and around the bare block about 10.22, so the limits leave
    // room for either way of rounding the corners.
    float planned = agent->remainingDistance();
    EXPECT_GT(planned, 10.2f);
    EXPECT_LT(planned, 10.45f);

    h.Step();
    EXPECT_FALSE(Arrived(*agent)) << "under way";
    EXPECT_GT(agent->velocity().SqrMagnitude(), 0);
    ASSERT_GT(WalkUntilArrived(), 0);
    EXPECT_LT(Planar(Position(), {5, 0, 0.1f}), 1e-3f);
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_GE(nearestToBlock, 0.25f - 1e-3f);
    EXPECT_FALSE(remainingRose) << "no overshoot";
    EXPECT_FALSE(stillWithPath);
    EXPECT_EQ(Position().y, 0);

    // Further frames after arrival must not make the agent drift.
    Vector3 rest = Position();
    h.StepFrames(30);
    EXPECT_EQ(Position(), rest);
    EXPECT_TRUE(Arrived(*agent));
}

struct TimingCase {
    const char* what;
    float speed, acceleration, stoppingDistance, distance;
    // Speeding up and braking each take v / a and together cover v * v / a, so the total is d / v
    // + v / a: 10 / 3.5 + 3.5 / 8 is about 3.29 s. With 8 to go at rate 2, the agent peaks at 4
    // after 2 s, below its limit of 10, and needs 4 s. A stopping distance shortens d, here 9.5 -
    // 1.5 = 8.
    double expected;  // speeding up, cruising and braking at constant rates
};

TEST_F(AgentWalk, ArrivalTimeFollowsSpeedAndAcceleration) {
    const TimingCase cases[] = {
        {"cruise", 3.5f, 8, 0, 10, 10 / 3.5 + 3.5 / 8.0},
        {"never reaches top speed", 10, 2, 0, 8, 2 * std::sqrt(8 / 2.0)},
        {"stops short", 2, 4, 1.5f, 9.5f, 8 / 2.0 + 2 / 4.0},
        {"quick start", 5.5f, 100, 0, 15, 15 / 5.5 + 5.5 / 100.0},
    };
    for (const auto& c : cases) {
        // Every case starts from the same corner, and the line z = -8 runs clear of the block, so
        // distance walked equals distance asked for.
        agent->Warp({-8, 0, -8});
        agent->speed = c.speed;
        agent->acceleration = c.acceleration;
        agent->stoppingDistance = c.stoppingDistance;
        maxStep = 0;
        remainingRose = false;
        ASSERT_TRUE(agent->SetDestination({-8 + c.distance, 0, -8})) << c.what;
        double t = WalkUntilArrived();
        // Time is counted in whole frames, hence the margin of one and a half.
        EXPECT_NEAR(t, c.expected, 1.5 * kFrame) << c.what;
        EXPECT_LE(maxStep, c.speed * kFrame + 1e-4) << c.what;
        EXPECT_FALSE(remainingRose) << c.what;
        EXPECT_FALSE(stillWithPath) << c.what;
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance) << c.what;
        EXPECT_GE(agent->remainingDistance(), c.stoppingDistance - 1e-3f)
            << c.what << ": not short";
    }
}

// The goal is 0.5 away and the stopping distance is 1, so the agent has arrived before taking a
// step, and the remaining distance stays at 0.5 instead of dropping to 0.
TEST_F(AgentWalk, DestinationWithinStoppingDistanceArrivesWithoutMoving) {
    agent->stoppingDistance = 1;
    ASSERT_TRUE(agent->SetDestination({-4.5f, 0, 0}));
    h.Step();
    EXPECT_TRUE(Arrived(*agent));
    EXPECT_EQ(Position(), Vector3(-5, 0, 0));
    EXPECT_NEAR(agent->remainingDistance(), 0.5f, 1e-5f);
}

struct SnapCase {
    const char* what;
    Vector3 target, expected;
};

TEST_F(AgentWalk, DestinationsOffTheAreaAreSnappedToTheNearestWalkablePoint) {
    // Limits lie 0.25 inside the edges: 10 - 0.25 = 9.75 and -1 - 0.25 = -1.25. The first target
    // is 5.25 from the yard and about 5.4 from the island, so the yard wins. Height plays no part
    // in the third case.
    const SnapCase cases[] = {
        {"outside the fence", {15, 0, 3}, {9.75f, 0, 3}},
        {"inside the block", {0, 0, -0.8f}, {0, 0, -1.25f}},
        {"above the ground", {-3, 4, 2}, {-3, 0, 2}},
    };
    // The cases run on from one another, each walk starting where the last one ended.
    for (const auto& c : cases) {
        ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;
        EXPECT_LT(Planar(agent->destination(), c.expected), 1e-4f) << c.what;
        EXPECT_EQ(agent->destination().y, 0) << c.what;
        ASSERT_GT(WalkUntilArrived(), 0) << c.what;
        EXPECT_LT(Planar(Position(), c.expected), 1e-3f) << c.what;
    }
}

TEST_F(AgentWalk, NewDestinationMidWalkTurnsWithoutJumps) {
    ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
    h.StepSeconds(1);
    ASSERT_TRUE(agent->hasPath());
    Vector3 mid = Position();
    ASSERT_TRUE(agent->SetDestination({-8, 0, -8}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(Planar(agent->corners().front(), mid), 1e-4f)
        << "the new path starts where it stands";
    ASSERT_GT(WalkUntilArrived(), 0);
    EXPECT_LT(Planar(Position(), {-8, 0, -8}), 1e-3f);
    // Covers only the frames after the change of goal, which is where a jump would show.
    EXPECT_LE(maxStep, agent->speed * kFrame + 1e-4f);
}

TEST_F(AgentWalk, StoppedAgentBrakesHoldsItsPathAndResumes) {
    agent->Warp({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
    h.StepSeconds(1);
    agent->isStopped = true;
    float speedBefore = std::sqrt(agent->velocity().SqrMagnitude());
    for (int i = 0; i < 60; ++i) {
        h.Step();
        float now = std::sqrt(agent->velocity().SqrMagnitude());
        EXPECT_LE(now, speedBefore);
        // The speed may fall by at most acceleration times frame time in one frame, so the agent
        // slows evenly and does not halt at once.
        EXPECT_GE(now, speedBefore - agent->acceleration * float(kFrame) - 1e-3f)
            << "brakes, no jolt";
        speedBefore = now;
    }
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0);
    EXPECT_TRUE(agent->hasPath());
    // It stands still but the goal is far off, so a caller must not take the halt for an arrival.
    EXPECT_FALSE(Arrived(*agent));
    Vector3 held = Position();
    h.StepFrames(10);
    EXPECT_EQ(Position(), held);
    agent->isStopped = false;
    ASSERT_GT(WalkUntilArrived(), 0);
    EXPECT_LT(Planar(Position(), {8, 0, -8}), 1e-3f);
}

TEST_F(AgentWalk, TurnsTowardItsMotionAtTheTurningRate) {
    agent->Warp({-8, 0, -8});
    agent->angularSpeed = 90;
    // Strong acceleration gets the agent moving along +x almost at once, so the turn starts with
    // the first frames.
    agent->acceleration = 100;
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));  // along +x, starting to face +z
    h.StepSeconds(0.5);
    // 90 degrees per second for 0.5 s gives 45, with 2 degrees allowed for frame steps. A further
    // second would allow 90 more, but the turn must end at 90, facing along the motion.
    EXPECT_NEAR(agent->transform().eulerAngles().y, 45, 2);
    h.StepSeconds(1);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90, 1e-2);
}

TEST_F(AgentWalk, BadRequestsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    h.StepFrames(10);
    Vector3 destination = agent->destination();
    size_t corners = agent->corners().size();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The point (22, 0) is walkable itself, so it is not snapped back to the yard; the request
    // fails because no path leads there.
    EXPECT_FALSE(agent->SetDestination({22, 0, 0})) << "the island cannot be reached";
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    // No step lies between these checks and the refused requests, so any difference would come
    // from the requests themselves.
    EXPECT_EQ(agent->destination(), destination);
    EXPECT_EQ(agent->corners().size(), corners);
    EXPECT_TRUE(agent->hasPath());
    ASSERT_GT(WalkUntilArrived(), 0);

    surface->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({-5, 0, 5})) << "no surface";
    EXPECT_FALSE(agent->Warp({0, 0, 0}));
    h.StepFrames(5);
    // The earlier walk was finished, and the refused requests must not leave a path or a pending
    // state behind.
    EXPECT_TRUE(Arrived(*agent));
}

TEST_F(AgentWalk, DegenerateSettingsNeverMoveOrBreak) {
    struct Setting {
        const char* what;
        float speed, acceleration;
    };
    for (Setting s : {Setting{"no speed", 0, 8}, Setting{"no acceleration", 3.5f, 0},
                      Setting{"negative", -2, -3}}) {
        agent->Warp({-5, 0, 0});
        agent->speed = s.speed;
        agent->acceleration = s.acceleration;
        ASSERT_TRUE(agent->SetDestination({-5, 0, 6})) << s.what;
        h.StepFrames(30);
        // A step of no length must not upset the velocity: a division by zero time could give NaN,
        // which would fail the comparison with 0 below.
        h.Step(0);
        EXPECT_EQ(Position(), Vector3(-5, 0, 0)) << s.what;
        EXPECT_EQ(agent->velocity().SqrMagnitude(), 0) << s.what;
        // The goal is accepted and still 6 away, so standing still does not count as arriving.
        EXPECT_FALSE(Arrived(*agent)) << s.what;
    }
}

TEST_F(AgentWalk, WarpAndResetPathStopAtOnce) {
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    h.StepSeconds(0.5);
    // Unlike isStopped, which brakes and keeps the path, this drops path and speed within the
    // call, with no step needed.
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0);
    EXPECT_EQ(agent->remainingDistance(), 0);
    Vector3 held = Position();
    h.StepFrames(10);
    EXPECT_EQ(Position(), held);

    ASSERT_TRUE(agent->Warp({0.5f, 0, 0.2f}));  // inside the block
    // The nearest side is x = 1, only 0.5 away, so the agent lands at 1 + 0.25.
    EXPECT_LT(Planar(Position(), {1.25f, 0, 0.2f}), 1e-4f);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(AgentWalk, AgentsUseTheSurfaceTheyStandOn) {
    GameObject* far = h.world().CreateGameObject("Far");
    far->transform().SetPosition({100, 2, 0});
    NavSurface* second = far->AddComponent<NavSurface>();
    second->outlines = {Box(-5, -5, 5, 5)};  // local space: around (100, 0)
    second->agentRadius = 0.25f;
    second->Build();
    NavMeshAgent* other = MakeAgent({101, 2, 1});
    ASSERT_TRUE(other->SetDestination({0, 0, 0}));
    // The goal is snapped on the surface under the agent, not on the yard around the origin: the
    // west edge is 100 - 5 + 0.25 = 95.25, at that surface's height of 2.
    EXPECT_LT(Planar(other->destination(), {95.25f, 0, 0}), 1e-4f);
    EXPECT_EQ(other->destination().y, 2);
    ASSERT_TRUE(agent->SetDestination({-100, 0, 0}));
    EXPECT_LT(Planar(agent->destination(), {-9.75f, 0, 0}), 1e-4f);
}

TEST_F(AgentWalk, BadPolygonsAreLeftOutWithAWarningNamingTheSurface) {
    // Two points enclose no area, so this hole is dropped while the block, the other hole, stays.
    surface->holes.push_back({{{3, 0, 3}, {4, 0, 4}}});
    surface->Build();
    EXPECT_TRUE(Log::Contains("NavSurface 'Ground': 1 polygon(s) left out"));
    ASSERT_TRUE(agent->SetDestination({5, 0, 0.1f}));
    EXPECT_GT(WalkUntilArrived(), 0) << "the rest of the area still works";
}

TEST_F(AgentWalk, RegisteredTypesCopyTheirAuthoredFields) {
    ASSERT_NE(TypeRegistry::Find("NavSurface"), nullptr);
    ASSERT_NE(TypeRegistry::Find("NavMeshAgent"), nullptr);
    agent->speed = 2;
    agent->angularSpeed = 30;
    agent->acceleration = 5;
    agent->stoppingDistance = 0.7f;
    auto* copy = Instantiate(agent->gameObject())->GetComponent<NavMeshAgent>();
    EXPECT_EQ(copy->speed, 2);
    EXPECT_EQ(copy->angularSpeed, 30);
    EXPECT_EQ(copy->acceleration, 5);
    EXPECT_EQ(copy->stoppingDistance, 0.7f);
    auto* surfaceCopy = Instantiate(surface->gameObject())->GetComponent<NavSurface>();
    EXPECT_EQ(surfaceCopy->agentRadius, 0.25f);
    // The copy has to come with a graph of its own although the test does not call Build on it.
    // The check for more than 0 nodes rules out two empty graphs passing as equal.
    EXPECT_EQ(surfaceCopy->graph().nodeCount(), surface->graph().nodeCount()) << "built on waking";
    EXPECT_GT(surfaceCopy->graph().nodeCount(), 0u);
}

}  // namespace

namespace {

// Sends its agent off as soon as it is enabled, as a roster manager does at level start.
struct SendOnEnable : Component {
    bool sent = false;
    void OnEnable() override { sent = GetComponent<NavMeshAgent>()->SetDestination({5, 0, 5}); }
};

TEST(AgentScene, AgentsSetOffWhileTheirSceneWakesWhateverTheOrderOfObjects) {
    testing_support::WorldHarness h;
    // The walker is created before the ground, so its request can come before the surface has had
    // its turn to wake. Build is not called here either, so the graph must be ready by the time
    // the agent asks.
    h.SetScenes({[&h](Scene& scene) {
        GameObject* walker = h.world().CreateGameObject("Walker", scene);
        walker->AddComponent<NavMeshAgent>();
        walker->AddComponent<SendOnEnable>();
        auto* ground = h.world().CreateGameObject("Ground", scene)->AddComponent<NavSurface>();
        ground->outlines = {Box(-10, -10, 10, 10)};
    }});
    ASSERT_TRUE(h.world().scenes().LoadSceneNow(0));
    auto* sender = FindObjectOfType<SendOnEnable>();
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(sender->sent);
    EXPECT_TRUE(sender->GetComponent<NavMeshAgent>()->hasPath());
}

}  // namespace
