// A guard on its own: its walking speed by speed level, the arrival band and the walk parameter.
#include <gtest/gtest.h>

#include "tests/game/GameplayTestSupport.h"

using game::StickmanController;

namespace {

class StickmanTest : public game_testing::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        Open([](game_testing::GameplayScene& s) {
            s.AddLevel();
            s.AddRegistry();
        });
    }
    // A copy of the guard template standing at `at`, not yet initialized.
    StickmanController* MakeGuard(engine::Vector3 at) {
        game_testing::GameplayScene s(*h.world().scenes().activeScene());
        engine::GameObject* go =
            engine::Instantiate(*s.GuardTemplate(), at, engine::Quaternion::identity());
        return go->GetComponent<StickmanController>();
    }
    static float Walk(StickmanController& g) {
        return g.GetComponentInChildren<engine::Animator>()->GetFloat("Walk");
    }
};

}  // namespace

TEST_F(StickmanTest, SpeedGrowsByAFifthPerLevel) {
    StickmanController* guard = MakeGuard({0, 0, 0});
    EXPECT_FLOAT_EQ(guard->agentSpeed, 3.5f);
    for (auto [level, speed] : {std::pair{1, 3.7f}, {2, 3.9f}, {10, 5.5f}}) {
        Counters().speedLevel = level;
        guard->SetSpeed();
        EXPECT_FLOAT_EQ(guard->Agent()->speed, speed) << level;
    }
}

TEST_F(StickmanTest, ArrivedWithinThreeTenthsBeyondTheStoppingDistance) {
    // Agents that cannot move keep their path with zero velocity, so only the distance decides.
    for (auto [away, arrived] : {std::pair{0.3f, true}, {0.31f, false}}) {
        StickmanController* guard = MakeGuard({0, 0, 0});
        guard->Agent()->speed = 0;
        guard->Initialize({away, 0, 0});
        EXPECT_EQ(Walk(*guard), 1);
        h.Step();
        EXPECT_TRUE(guard->Agent()->hasPath());
        EXPECT_EQ(Walk(*guard), arrived ? 0 : 1) << away;
    }
}

TEST_F(StickmanTest, WalksHomeAndStopsTheWalkOnArrival) {
    StickmanController* guard = MakeGuard({0, 0, 0});
    guard->Initialize({0.2f, 0, 0});
    EXPECT_EQ(guard->startPos, (engine::Vector3{0.2f, 0, 0}));
    EXPECT_EQ(guard->targetPos, guard->startPos);
    h.Step();
    // Moving with a path: not arrived, though well inside the band.
    EXPECT_GT(guard->Agent()->velocity().SqrMagnitude(), 0);
    EXPECT_EQ(Walk(*guard), 1);
    h.StepSeconds(2);
    EXPECT_EQ(Walk(*guard), 0);
    EXPECT_NEAR(guard->transform().position().x, 0.2f, 1e-4f);

    guard->MoveToTarget({5, 0, 0});
    EXPECT_EQ(Walk(*guard), 1);
    EXPECT_EQ(guard->targetPos, (engine::Vector3{5, 0, 0}));
}

TEST_F(StickmanTest, DoesNothingOfItsOwnBeforeInitialize) {
    StickmanController* guard = MakeGuard({0, 0, 0});
    h.StepFrames(3);
    EXPECT_EQ(Walk(*guard), 0);
    EXPECT_FALSE(guard->animator);
}

TEST_F(StickmanTest, ATemplateWithoutAnimatorOrAgentIsReported) {
    engine::GameObject* go = h.world().CreateGameObject("Bare");
    go->AddComponent<StickmanController>();
    go->AddComponent<game::StickmanAnimationController>();
    h.Step();
    EXPECT_TRUE(engine::Log::Contains("StickmanController on Bare: agent: no NavMeshAgent"));
    EXPECT_TRUE(engine::Log::Contains("StickmanAnimationController on Bare: anim: no Animator"));
    auto* guard = go->GetComponent<StickmanController>();
    guard->Initialize({1, 0, 0});
    guard->SetSpeed();
    h.Step();  // no agent and no animator: nothing moves, nothing breaks
    EXPECT_EQ(guard->targetPos, (engine::Vector3{1, 0, 0}));
}
