// Killing tweens, targets that die, callbacks that kill or start tweens, and handles after the end.
#include "engine/core/Component.h"
#include "engine/tween/TweenSystem.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {
// Pins down what becomes of a tween when it is killed, when its target is destroyed, and when a
// callback changes the set of tweens during a step. The tests start tweens, advance the world by
// fixed frames, then compare the target's values, the callback counters and the state of the
// handles. Here fillAmount is driven by Tweens::Fill and level by a getter and setter pair.
// Counters are locals captured by reference, so no tween may be stepped after its test body has
// returned.
struct Meter : Component {
    float fillAmount = 0;
    float level = 0;
};
}  // namespace

TEST_F(TweenTest, KillStopsTheTargetsTweensWhereTheyAre) {
    GameObject* other = h.world().CreateGameObject("other");
    int completed = 0;
    Tweens::Move(T(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tweens::Scale(T(), {2, 2, 2}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tweens::Move(other->transform(), {10, 0, 0}, 1).OnComplete([&] { ++completed; });
    Run(0.5, 0.25);
    // Counts the move and the scale on this target but not the other object's move. Both stop half
    // way: x at 5, scale at 1 + 0.5 = 1.5.
    EXPECT_EQ(Tweens::Kill(T()), 2);
    Run(1, 0.25);
    EXPECT_EQ(T().position().x, 5);
    EXPECT_EQ(T().localScale().x, 1.5f);
    EXPECT_EQ(completed, 1);  // only the other object's
    EXPECT_EQ(other->transform().position().x, 10);
    EXPECT_EQ(Tweens::Kill(T()), 0);
}

TEST_F(TweenTest, KillWithCompletingJumpsToTheEndAndFiresOnCompleteOnce) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float delay, end;
    } cases[] = {
        {"once", 1, LoopType::Restart, 0, 10},
        {"still waiting", 1, LoopType::Restart, 5, 10},
        {"yoyo there and back", 2, LoopType::Yoyo, 0, 0},
        {"three increments", 3, LoopType::Incremental, 0, 30},
    };
    // The expected end is that of the last loop, not always the 10 passed in: two yoyo loops
    // finish back at 0, and three increments of 10 finish at 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T().SetLocalPosition({});
        int completed = 0, updates = 0;
        Tweens::LocalMoveAxis(T(), Axis::X, 10, 1)
            .SetLoops(c.loops, c.type)
            .SetDelay(c.delay)
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] { ++completed; });
        Run(0.25, 0.25);
        // Recorded instead of assumed, because after 0.25 s the case with a 5 s delay is still
        // waiting while the others are running.
        int before = updates;
        // The tween was made on the Transform, yet killing by its GameObject must find it too.
        EXPECT_EQ(Tweens::Kill(*box, true), 1);
        EXPECT_EQ(T().localPosition().x, c.end);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(updates, before + 1);  // the end value is a step like any other
        // Runs on past the normal end of the short cases to show that nothing is left that would
        // step or complete again.
        Run(2, 0.25);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(T().localPosition().x, c.end);
    }
}

TEST_F(TweenTest, KillWithCompletingAnEndlessTweenJustStopsIt) {
    int completed = 0;
    Tweens::LocalMoveAxis(T(), Axis::X, 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    Run(0.5, 0.25);
    // Still counted as killed, but an endless tween has no end value to jump to, so x stays at 5
    // and OnComplete does not fire.
    EXPECT_EQ(Tweens::Kill(T(), true), 1);
    Run(1, 0.25);
    EXPECT_EQ(T().localPosition().x, 5);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensWithoutTouchingIt) {
    auto* meter = box->AddComponent<Meter>();
    int calls = 0;
    Tweens::Move(T(), {10, 0, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tweens::Fill(*meter, 1, 1).OnComplete([&] { ++calls; });
    // The lambdas hold a bare pointer to the component. SetTarget ties the tween to its life, so
    // the tween ends with it instead of calling them afterwards.
    Tweens::To([meter] { return meter->level; }, [meter](float v) { meter->level = v; }, 1, 1)
        .SetTarget(*meter);
    // Bound to the box as well, so this call, due at 1 s, must be dropped when the box goes.
    Tween waiting = Tweens::DelayedCall(1, [&] { ++calls; }).SetTarget(*box);
    Run(0.25, 0.25);
    // Only the move has an OnUpdate, and nothing completes at 0.25 s.
    EXPECT_EQ(calls, 1);
    Destroy(box);  // gone at the end of this frame
    h.Step(0.25);
    int atDeath = calls;
    // Two more seconds, well past the 1 s at which each of these tweens would have completed.
    h.StepFrames(8, 0.25);  // ASan would catch any write to the freed object
    EXPECT_EQ(calls, atDeath);
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_EQ(h.world().Service<TweenSystem>().activeCount(), 0u);
}

TEST_F(TweenTest, KillWithCompletingLeavesADeadTargetAlone) {
    auto* meter = box->AddComponent<Meter>();
    int completed = 0;
    Tween fill = Tweens::Fill(*meter, 1, 1).OnComplete([&] { ++completed; });
    Destroy(box);
    h.Step();  // destroyed at the end of the frame, before the tween could notice
    // With a live target this would set fillAmount to 1 and fire OnComplete. Here it may only end
    // the handle.
    fill.Kill(true);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweenTest, CallbacksThatKillTheirOwnTween) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "plain");
        T().SetLocalPosition({});
        int updates = 0, completed = 0;
        // Declared first and captured by reference, because the handle is assigned only after the
        // callback has been built.
        Tween self;
        self = Tweens::LocalMoveAxis(T(), Axis::X, 10, 1)
                   .SetEase(Ease::Linear)
                   .OnUpdate([&] {
                       // The second update comes at 0.5 s, where x is 5. A completing kill writes
                       // 10 and fires OnUpdate once more from inside this one; the counter is then
                       // 3, so the test for 2 does not kill again.
                       if (++updates == 2)
                           self.Kill(complete);
                   })
                   .OnComplete([&] { ++completed; });
        Run(2, 0.25);
        EXPECT_FALSE(self.IsActive());
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_EQ(updates, complete ? 3 : 2);
        EXPECT_EQ(T().localPosition().x, complete ? 10 : 5);
    }
}

TEST_F(TweenTest, ACompletionMayKillAndStartTweens) {
    GameObject* other = h.world().CreateGameObject("other");
    std::vector<long long> firstStep;
    Tweens::Scale(T(), {3, 3, 3}, 2);
    Tweens::Move(other->transform(), {1, 0, 0}, 0.5f).OnComplete([&] {
        EXPECT_EQ(Tweens::Kill(T()), 1);  // the scale tween, mid-way
        Tweens::Move(T(), {5, 0, 0}, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
            if (firstStep.empty())
                firstStep.push_back(Time::frameCount());
        });
        Tweens::Move(other->transform(), {2, 0, 0}, 0.5f);
    });
    h.StepFrames(30);  // the completion runs in frame 30
    float scale = T().localScale().x;
    // Frames 31 to 60 are exactly the 30 steps a 0.5 s move needs, so both moves started by the
    // completion must land on their ends here.
    h.StepFrames(30);
    EXPECT_EQ(T().localScale().x, scale);
    EXPECT_EQ(firstStep, std::vector<long long>{31});  // started during a step: stepped next frame
    EXPECT_EQ(T().position().x, 5);
    EXPECT_EQ(other->transform().position().x, 2);
}

TEST_F(TweenTest, AHandleStaysSafeAfterItsTweenEnded) {
    Tween old = Tweens::Move(T(), {1, 0, 0}, 0.25f);
    h.Step(0.25);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::Move(T(), {2, 0, 0}, 1).SetEase(Ease::Linear);  // may reuse the slot
    // Each of these calls must do nothing. If a handle went by slot alone, they would change or
    // kill the fresh tween.
    old.SetEase(Ease::InBounce).SetLoops(-1).Kill();
    EXPECT_TRUE(fresh.IsActive());
    h.Step(0.5);
    // Half way from 1, where the first move ended, to 2.
    EXPECT_NEAR(T().position().x, 1.5f, 1e-4f);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();
}

TEST_F(TweenTest, HandlesFollowTheirTweensWhenEarlierOnesEnd) {
    float a = 0, b = 0;
    auto zero = [] { return 0.0f; };
    Tweens::To(
        zero, [&a](float v) { a = v; }, 1, 0.25f);
    Tween longer = Tweens::To(
                       zero, [&b](float v) { b = v; }, 1, 1)
                       .SetEase(Ease::Linear);
    Tweens::To(
        zero, [&a](float v) { a = v; }, 1, 0.25f);
    h.Step(0.25);  // the short ones end around it
    // Shows that the handle still reaches its own tween after one created before it and one
    // created after it have gone: with Linear kept, b would be 0.5 at the next check.
    longer.SetEase(Ease::InQuad);
    h.Step(0.25);
    EXPECT_NEAR(b, 0.25f, 1e-5f);  // InQuad at 0.5
    longer.Kill();
    h.Step(0.25);
    EXPECT_NEAR(b, 0.25f, 1e-5f);
    EXPECT_FALSE(longer.IsActive());
}

TEST(TweenWorlds, ATweenOfAWorldThatWentReadsAsEndedInTheNext) {
    // Declared outside the block so that the handle outlives the world that made its tween.
    Tween kept;
    {
        World first;
        kept = Tweens::Move(first.CreateGameObject("box")->transform(), {1, 0, 0}, 1);
        ASSERT_TRUE(kept.IsActive());
    }
    World second;
    Transform& t = second.CreateGameObject("box")->transform();
    Tween fresh = Tweens::Move(t, {2, 0, 0}, 1);  // the same slot and serial as the kept one
    // A precondition of the test: with slot and serial equal, those two numbers cannot tell the
    // old handle from the new one.
    ASSERT_EQ(fresh.slot(), kept.slot());
    ASSERT_EQ(fresh.serial(), kept.serial());
    EXPECT_FALSE(kept.IsActive());
    kept.Kill();
    EXPECT_TRUE(fresh.IsActive());
}
