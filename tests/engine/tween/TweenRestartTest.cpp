// Starting a live turn over: it must run exactly as the kill and the new turn it replaces.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

// Where the new aim comes from: between frames, from another tween's completion (during the
// step), or from the turn's own update.
enum class AimFrom { Game, Completion, OwnUpdate };

struct Trace {
    std::vector<Quaternion> rotations;  // after each frame
    int updates = 0, completions = 0;
    bool operator==(const Trace&) const = default;
};

// Plays one turn re-aimed once, by a restart or by a kill and a new turn with the same options
// and callbacks, with a later tween on the same rotation that a new turn must step after.
Trace Play(AimFrom from, bool restart) {
    testing_support::WorldHarness h;
    h.SetScenes({[](Scene&) {}});
    h.world().scenes().LoadSceneNow(0);
    Transform& t = h.world().CreateGameObject("wheel")->transform();
    Trace trace;
    Tween turn;
    bool aimed = false;
    std::function<void()> aim;
    auto make = [&](Vector3 point) {
        return Tweens::LookAt(t, point, 0.5f, AxisConstraint::Y, Vector3::up())
            .SetEase(Ease::InOutSine)
            .SetDelay(0.05f)
            .SetLoops(2, LoopType::Yoyo)
            .OnUpdate([&] {
                ++trace.updates;
                if (from == AimFrom::OwnUpdate && !aimed && trace.updates == 3)
                    aim();
            })
            .OnComplete([&] { ++trace.completions; });
    };
    aim = [&] {
        aimed = true;
        const Vector3 point{-5, 0, 5};
        if (restart) {
            EXPECT_TRUE(Tweens::RestartLookAt(turn, point));
        } else {
            turn.Kill();
            turn = make(point);
        }
    };
    turn = make({5, 0, 5});
    h.StepFrames(10);
    Tweens::Rotate(t, Vector3{0, 30, 0}, 1);
    if (from == AimFrom::Completion)
        Tweens::DelayedCall(0.1f, aim);
    h.Step();
    if (from == AimFrom::Game)
        aim();
    for (int f = 0; f < 90; ++f) {
        h.Step();
        trace.rotations.push_back(t.rotation());
    }
    EXPECT_TRUE(aimed);
    EXPECT_EQ(h.world().Service<TweenSystem>().activeCount(), 0u);
    return trace;
}

}  // namespace

TEST(TweenRestart, RunsAsAKillAndANewTurnWould) {
    const struct {
        const char* name;
        AimFrom from;
    } cases[] = {
        {"between frames", AimFrom::Game},
        {"from a completion", AimFrom::Completion},
        {"from its own update", AimFrom::OwnUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Trace fresh = Play(c.from, false);
        const Trace restarted = Play(c.from, true);
        EXPECT_EQ(restarted, fresh);
        EXPECT_EQ(fresh.completions, 1);  // the first turn was cut short
    }
}

TEST(TweenRestart, AnEndedTurnOrAnotherKindIsLeftAlone) {
    testing_support::WorldHarness h;
    Transform& t = h.world().CreateGameObject("wheel")->transform();
    Tween move = Tweens::Move(t, {1, 0, 0}, 0.1f);
    EXPECT_FALSE(Tweens::RestartLookAt(move, {0, 0, 5}));
    Tween turn = Tweens::LookAt(t, {5, 0, 0}, 0.1f);
    h.StepFrames(20);
    EXPECT_FALSE(Tweens::RestartLookAt(turn, {0, 0, 5}));
    EXPECT_FALSE(Tweens::RestartLookAt(Tween(), {0, 0, 5}));
    EXPECT_EQ(t.position().x, 1);
    EXPECT_EQ(h.world().Service<TweenSystem>().activeCount(), 0u);
}
