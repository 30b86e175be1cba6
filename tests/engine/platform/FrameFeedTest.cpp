#include "engine/platform/FrameFeed.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/QuitSignal.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

struct PressRecorder : Component {
    std::vector<double> presses;  // game time of each frame with a press
    void Update() override {
        if (Input::GetMouseButtonDown(0))
            presses.push_back(Time::time());
    }
};

struct FeedFixture : ::testing::Test {
    void SetUp() override {
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        rec = h.world().CreateGameObject("r")->AddComponent<PressRecorder>();
    }
    ScriptedInput Script(const char* text) {
        std::string error;
        auto script = ScriptedInput::Parse(text, "s", error);
        EXPECT_TRUE(script) << error;
        return script ? *script : ScriptedInput{};
    }
    testing_support::WorldHarness h;
    PressRecorder* rec = nullptr;
};

}  // namespace

// A window's steps are uneven and scaled: each event still lands in the first frame whose game
// time reaches it, never earlier.
TEST_F(FeedFixture, UnevenScaledStepsDeliverEachEventInTheFrameThatReachesIt) {
    h.world().clock().SetTimeScale(2);
    FrameFeed feed(h.world());
    feed.SetScript(Script("0.3 tap 1 1\n0.31 tap 2 2\n1.0 tap 3 3\n"));
    const double STEPS[] = {0.1, 0.04, 0.02, 0.3, 0.05, 0.01};  // game time 0.2 .. 1.04
    for (double dt : STEPS) {
        ASSERT_TRUE(feed.BeforeStep(dt));
        h.world().Step(dt);
    }
    // 0.3 and 0.31 are both reached by the frame ending at 0.32; press and release of each
    // come in one frame, so the recorder sees one press per frame.
    ASSERT_EQ(rec->presses.size(), 2u);
    EXPECT_NEAR(rec->presses[0], 0.32, 1e-5);
    EXPECT_NEAR(rec->presses[1], 1.02, 1e-5);
}

TEST(HeadlessRunner, StopsAtItsLimitsOrWhenTheHookSaysSo) {
    struct Case {
        RunLimits limits;
        int stopAfter;  // the hook says stop on this call; 0: never
        long long frames;
    } CASES[] = {
        {{-1, 5}, 0, 5},
        {{0.5, -1}, 0, 5},
        {{-1, 100}, 3, 2},
        {{0, -1}, 0, 0},
    };
    for (const Case& c : CASES) {
        testing_support::WorldHarness world;
        world.SetScenes({[](Scene&) {}});
        world.world().scenes().LoadSceneNow(0);
        HeadlessRunner runner(world.world(), 0.1);
        int calls = 0;
        runner.SetBeforeFrame([&] { return ++calls != c.stopAfter; });
        runner.Run(c.limits);
        EXPECT_EQ(world.world().clock().frameCount(), c.frames)
            << c.limits.seconds << " " << c.limits.frames << " " << c.stopAfter;
    }
}

namespace {
struct QuitRecorder : Component {
    long long quitAtFrame = -1;
    void OnApplicationQuit() override { quitAtFrame = Time::frameCount(); }
};
}  // namespace

// SIGTERM and SIGINT end the run as a closed window does: the frame under way finishes, no
// other starts, and the quit message (on which the game saves) is sent.
TEST(HeadlessRunner, AQuitSignalEndsTheRunWithTheQuitMessage) {
    QuitSignal::Install();
    for (int signal : {SIGTERM, SIGINT}) {
        testing_support::WorldHarness world;
        world.SetScenes({[](Scene&) {}});
        world.world().scenes().LoadSceneNow(0);
        auto* rec = world.world().CreateGameObject("q")->AddComponent<QuitRecorder>();
        HeadlessRunner runner(world.world(), 0.1);
        int calls = 0;
        runner.SetBeforeFrame([&] {
            if (++calls == 3) {
                std::raise(signal);
                std::raise(signal);  // sent twice, as to a process and its group
            }
            return true;
        });
        runner.Run({-1, 100});
        EXPECT_EQ(world.world().clock().frameCount(), 3) << signal;
        EXPECT_EQ(rec->quitAtFrame, 3) << signal;
        QuitSignal::Clear();
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}
