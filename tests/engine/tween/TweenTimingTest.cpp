// When tweens start, how they ease and loop, and which clock they follow.
#include <vector>

#include "engine/core/Component.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {
// Starts one tween from its first Update, which runs before the tweens of the same frame.
struct Starter : Component {
    // Numbers of the frames in which the tween's OnUpdate ran, in order.
    std::vector<long long> steps;
    // Doubles as the flag for having started, so it relies on frame numbers above 0, which the
    // test asserts.
    long long startedIn = 0;
    void Update() override {
        if (startedIn)
            return;
        startedIn = Time::frameCount();
        Tweens::Move(transform(), {1, 0, 0}, 1).OnUpdate([this] {
            steps.push_back(Time::frameCount());
        });
    }
};
}  // namespace

TEST_F(TweenTest, ReachesItsEndOnTheFrameItsDurationEndsWithTheDefaultEase) {
    int completed = 0;
    long long doneFrame = 0;
    Tweens::Move(T(), {10, 0, 0}, 0.5f).OnComplete([&] {
        ++completed;
        doneFrame = Time::frameCount();
    });
    h.StepFrames(15);  // half the time
    // This line follows whatever the default ease is; the next one pins it to OutQuad, 10 * (1 -
    // 0.25) = 7.5.
    EXPECT_NEAR(T().position().x, 10 * Evaluate(DEFAULT_EASE, 0.5f), 1e-3f);
    EXPECT_NEAR(T().position().x, 7.5f, 1e-3f);  // OutQuad
    // Frame 29, one short of the 30 that make up 0.5 s, so a completion here would be early.
    h.StepFrames(14);
    EXPECT_EQ(completed, 0);
    h.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(doneFrame, 30);
    // Compared exactly: the last step has to write the end value itself, with no rounding left
    // over from adding up frame times.
    EXPECT_EQ(T().position(), Vector3(10, 0, 0));
    h.StepFrames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenStartedInUpdateIsFirstSteppedNextFrame) {
    auto* starter = box->AddComponent<Starter>();
    h.StepFrames(3);
    ASSERT_GT(starter->startedIn, 0);
    // Two entries after three frames also prove that the starting frame itself had no step.
    EXPECT_EQ(starter->steps,
              (std::vector<long long>{starter->startedIn + 1, starter->startedIn + 2}));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Tweens::LocalMoveAxis(T(), Axis::X, 10, 1).SetEase(Ease::Linear).SetDelay(1);
    Run(0.5, 0.25);
    EXPECT_EQ(T().localPosition().x, 0);  // waiting: untouched
    // Moved while the delay is still running, so the tween must start from 4. Half way to 10 is
    // then 7; a start taken at the call would have given 5.
    T().SetLocalPosition({4, 3, 0});
    Run(1.0, 0.25);  // 0.5 s into the tween
    EXPECT_NEAR(T().localPosition().x, 7, 1e-3f);
    EXPECT_EQ(T().localPosition().y, 3);  // the other coordinates are left alone
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    T().SetPosition({2, 0, 0});
    // The vector is an offset here: (2, 0, 0) + (1, 2, 0) = (3, 2, 0).
    Tweens::Move(T(), {1, 2, 0}, 1).SetRelative();
    Run(1, 0.25);
    EXPECT_EQ(T().position(), Vector3(3, 2, 0));
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
    std::vector<float> seen;
    Tweens::LocalMoveAxis(T(), Axis::Y, 10, 1).SetEase(Ease::Linear).SetSnapping().OnUpdate([&] {
        seen.push_back(T().localPosition().y);
    });
    Run(0.375, 0.125);
    // 2.5 becomes 3, so a half is not rounded to the even number. The tween keeps its unrounded
    // progress between steps, or the values would lag.
    EXPECT_EQ(seen, (std::vector<float>{1, 3, 4}));  // 1.25, 2.5, 3.75
}

TEST_F(TweenTest, LoopsAtTheirBoundaries) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        Ease ease;
        std::vector<std::pair<double, float>> samples;  // time, y
    } cases[] = {
        {"restart",
         LoopType::Restart,
         3,
         Ease::Linear,
         {{0.5, 5}, {1.0, 0}, {2.5, 5}, {3.0, 10}, {3.5, 10}}},
        {"yoyo",
         LoopType::Yoyo,
         2,
         Ease::Linear,
         {{0.5, 5}, {1.0, 10}, {1.5, 5}, {2.0, 0}, {2.5, 0}}},
        // The way back plays the curve backwards in time.
        {"yoyo eased",
         LoopType::Yoyo,
         2,
         Ease::OutQuad,
         {{0.25, 4.375f}, {1.25, 9.375f}, {2.5, 0}}},
        {"incremental",
         LoopType::Incremental,
         3,
         Ease::Linear,
         {{1.0, 10}, {1.5, 15}, {2.0, 20}, {3.0, 30}, {3.5, 30}}},
        // A hover from 20 to 220 and back, endlessly.
        {"endless yoyo",
         LoopType::Yoyo,
         -1,
         Ease::Linear,
         {{1.0, 220}, {2.0, 20}, {3.0, 220}, {40.5, 120}}},
    };
    // A time on a boundary between loops belongs to the next loop, so restart reads 0 at 1.0, but
    // the last loop holds its end, 10 at 3.0. Samples after the end check that the value stays.
    // Yoyo eased at 1.25 is the curve at 0.75: 10 * (1 - 0.0625) = 9.375.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative loop count marks the endless hover, the one case that runs from 20 to 220
        // instead of 0 to 10.
        float start = c.loops < 0 ? 20 : 0, end = c.loops < 0 ? 220 : 10;
        T().SetLocalPosition({0, start, 0});
        int completed = 0;
        Tween t = Tweens::LocalMoveAxis(T(), Axis::Y, end, 1)
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completed; });
        double now = 0;
        for (auto [at, y] : c.samples) {
            // Sample times are multiples of the 0.25 s frame, so each is hit by a step and not
            // passed over.
            Run(at - now, 0.25);
            now = at;
            EXPECT_NEAR(T().localPosition().y, y, 1e-3f) << "at " << at;
        }
        EXPECT_EQ(completed, c.loops < 0 ? 0 : 1);
        // Needed for the endless case, which would otherwise fight the next one over y. The others
        // have already ended.
        t.Kill();
    }
}

TEST_F(TweenTest, RealTimeIgnoresTheTimeScale) {
    // One real second now gives half a second of game time.
    h.world().clock().SetTimeScale(0.5f);
    GameObject* other = h.world().CreateGameObject("other");
    Tweens::LocalMoveAxis(T(), Axis::X, 10, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveAxis(other->transform(), Axis::X, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    std::vector<std::string> calls;
    Tweens::DelayedCall(1, [&] { calls.push_back("game"); });
    Tweens::DelayedCall(
        1, [&] { calls.push_back("real"); }, true);
    // The scaled move is half way at 5, while the one with SetUpdate(true) has used its full
    // second. Of the two calls only the one made with true has fired.
    Run(1, 0.1);
    EXPECT_NEAR(T().localPosition().x, 5, 1e-3f);
    EXPECT_EQ(other->transform().localPosition().x, 10);
    EXPECT_EQ(calls, std::vector<std::string>{"real"});
    // Two real seconds make one game second, so the scaled move and call finish now.
    Run(1, 0.1);
    EXPECT_EQ(T().localPosition().x, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenTest, ValuesThroughGetterAndSetterAndASecondLegThatStartsWhereTheFirstEnded) {
    Color c{0, 0, 0, 0};
    auto get = [&c] { return c; };
    auto set = [&c](Color v) { c = v; };
    Tweens::To(get, set, Color{0.25f, 1, 0.2f, 0.8f}, 1);
    // Starts on the frame where the first leg ends. It must read its start through the getter
    // then, not now, or it would run from 0 to 0.
    Tweens::To(get, set, Color{0, 0, 0, 0}, 1).SetDelay(1);
    Vector3 p{};
    Tweens::To([&p] { return p; }, [&p](Vector3 v) { p = v; }, Vector3{4, 0, -4}, 1)
        .SetEase(Ease::Linear);
    Run(0.5, 0.25);
    // Green runs from 0 to 1 under the default OutQuad, which gives 0.75 half way.
    EXPECT_NEAR(c.g, 0.75f, 1e-4f);
    EXPECT_EQ(p, Vector3(2, 0, -2));
    Run(0.5, 0.25);
    EXPECT_NEAR(c.a, 0.8f, 1e-4f);
    Run(0.5, 0.25);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);  // from 1 toward 0, OutQuad half way
    Run(0.5, 0.25);
    EXPECT_EQ(c, Color(0, 0, 0, 0));
}

TEST_F(TweenTest, FillAmountOfAnythingThatHasOne) {
    // A plain local struct and not a Component: Fill needs only the fillAmount member. It must
    // outlive its tween, which ends within the 2 s run below.
    struct Gauge {
        float fillAmount = 0.2f;
    } gauge;
    Tweens::Fill(gauge, 1, 2).SetEase(Ease::Linear);
    Run(1, 0.25);
    // From 0.2, half of the remaining 0.8 is 0.4, which makes 0.6.
    EXPECT_NEAR(gauge.fillAmount, 0.6f, 1e-5f);
    Run(1, 0.25);
    EXPECT_EQ(gauge.fillAmount, 1);
}

TEST_F(TweenTest, LaterTweensOfTheSameValueWriteLast) {
    float v = 0;
    auto fromZero = [] { return 0.0f; };
    auto set = [&v](float x) { v = x; };
    Tweens::To(fromZero, set, 100, 1).SetEase(Ease::Linear);
    Tweens::To(fromZero, set, -100, 1).SetEase(Ease::Linear);
    Tweens::To(fromZero, set, 50, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    h.Step(0.25);
    // In this frame the first tween writes 25 and the second then -25, so the sign shows which
    // wrote last.
    EXPECT_NEAR(v, -25, 1e-3f);
    // At 0.75 s the delayed tween is 0.25 s in and writes 50 * 0.25 = 12.5, over the 75 and -75 of
    // the other two.
    h.Step(0.5);
    EXPECT_NEAR(v, 12.5f, 1e-3f);  // the delayed one, created last, now writes last
}

TEST_F(TweenTest, TweensStartedByACompletionCountTimeFromThatFrame) {
    // A barrier: up in 0.5 s, then down after 1 s for 0.8 s: closed 2.3 s after the start.
    long long upFrame = 0, downFrame = 0;
    Tweens::LocalRotate(T(), Vector3{0, 0, 80}, 0.5f).OnComplete([&] {
        upFrame = Time::frameCount();
        // Started inside the completion at frame 30, so its delay counts from there.
        Tweens::LocalRotate(T(), Quaternion::identity(), 0.8f).SetDelay(1).OnComplete([&] {
            downFrame = Time::frameCount();
        });
    });
    h.StepFrames(200);
    EXPECT_EQ(upFrame, 30);
    // 30 frames up, 60 of delay and 48 down. Starting a frame late at either hand-over would shift
    // this number.
    EXPECT_EQ(downFrame, 138);
    EXPECT_LT(AngleBetween(T().localRotation(), Quaternion::identity()), 1e-2f);
}
