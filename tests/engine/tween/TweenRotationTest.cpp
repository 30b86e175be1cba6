// Rotation modes and look-at turns.
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {
// Checks the path and the end of rotation tweens: the rotate modes, looping spins, rotation under
// a parent, and look-at turns. Each test sets a starting rotation, starts a tween, runs it in
// fixed steps and compares the result with a rotation built by hand, often by Yaw, within a small
// angle. Comparing rotations hides whole turns, so samples taken on the way are what tell a long
// path from a short one.
Quaternion Yaw(float degrees) {
    return Quaternion::Euler(0, degrees, 0);
}
}  // namespace

TEST_F(TweenTest, RotateModesTakeTheirOwnWay) {
    struct Case {
        const char* name;
        RotateMode mode;
        Vector3 to;
        std::vector<std::pair<double, float>> yaw;  // time, expected yaw
    } cases[] = {
        // The full 450 degrees: through 360 and on to 90.
        {"beyond 360",
         RotateMode::FastBeyond360,
         {0, 450, 0},
         {{0.5, 225}, {0.75, 337.5f}, {0.875, 393.75f}, {1, 90}}},
        // 450 is 90: a quarter turn, the short way.
        {"fast", RotateMode::Fast, {0, 450, 0}, {{0.5, 45}, {1, 90}}},
        {"fast backwards", RotateMode::Fast, {0, 270, 0}, {{0.5, -45}, {1, -90}}},
        {"world add", RotateMode::WorldAxisAdd, {0, 450, 0}, {{0.5, 225}, {1, 450}}},
        {"local add", RotateMode::LocalAxisAdd, {0, 450, 0}, {{0.5, 225}, {1, 450}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected yaws are measured from identity, so the previous case's end must not carry
        // over.
        T().SetLocalRotation(Quaternion::identity());
        Tweens::LocalRotate(T(), c.to, 1, c.mode).SetEase(Ease::Linear);
        double now = 0;
        for (auto [at, yaw] : c.yaw) {
            // Samples hold absolute times and Run takes the difference: 0.5, then 0.25, then
            // 0.125. All are multiples of the 0.125 s frame, so a frame lands on each sample.
            Run(at - now, 0.125);
            now = at;
            // At 1 s both 450 and 90 match the same rotation. The sample at 0.5 s separates them:
            // 225 the long way, 45 the short way.
            EXPECT_LT(AngleBetween(T().localRotation(), Yaw(yaw)), 0.05f) << "at " << at;
        }
    }
}

TEST_F(TweenTest, AxisAddModesTurnAboutWorldOrOwnAxes) {
    Quaternion rolled = Quaternion::Euler(0, 0, 90);  // the object's up now points along world -x
    for (RotateMode mode : {RotateMode::WorldAxisAdd, RotateMode::LocalAxisAdd}) {
        T().SetRotation(rolled);
        Tweens::Rotate(T(), Vector3{0, 90, 0}, 1, mode);
        Run(1, 0.25);
        // Order matters: a turn multiplied on the left is about the world axes, on the right about
        // the object's own.
        Quaternion expected =
            mode == RotateMode::WorldAxisAdd ? Yaw(90) * rolled : rolled * Yaw(90);
        EXPECT_LT(AngleBetween(T().rotation(), expected), 0.05f);
    }
    // About the world up the forward swings to +x; about its own up (world -x) it points up.
    T().SetRotation(rolled);
    Tweens::Rotate(T(), Vector3{0, 90, 0}, 1, RotateMode::LocalAxisAdd);
    Run(1, 0.25);
    EXPECT_NEAR(T().forward().y, 1, 1e-3f);
}

TEST_F(TweenTest, IncrementalSpinKeepsTurning) {
    struct Case {
        RotateMode mode;
        Vector3 to;
    } cases[] = {{RotateMode::LocalAxisAdd, {0, 90, 0}},
                 {RotateMode::FastBeyond360, {0, 90, 0}},
                 {RotateMode::Fast, {0, 90, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ROTATE_MODE_NAMES[int(c.mode)]);
        T().SetLocalRotation(Quaternion::identity());
        Tween t = Tweens::LocalRotate(T(), c.to, 1, c.mode)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental);
        // Two and a half loops of 90 degrees make 225.
        Run(2.5, 0.25);
        EXPECT_LT(AngleBetween(T().localRotation(), Yaw(225)), 0.05f);
        // A thousand loops add 90000 degrees, exactly 250 full turns, so the same yaw is expected.
        Run(1000, 0.5);  // many turns on: the angles do not drift
        EXPECT_LT(AngleBetween(T().localRotation(), Yaw(225)), 0.05f);
        // Endless, so it would go on writing this rotation during the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, EndlessSpinRestartsWithoutAJump) {
    Tweens::LocalRotate(T(), Vector3{0, 360, 0}, 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    for (int frame = 1; frame <= 12; ++frame) {
        h.Step(0.125);
        // At frame 8 the loop starts over from 0, which is the same rotation as 360, so the yaw
        // keeps growing by 45 a frame up to 540.
        EXPECT_LT(AngleBetween(T().localRotation(), Yaw(45.0f * float(frame))), 0.05f) << frame;
    }
}

TEST_F(TweenTest, LocalRotationUnderARotatedParent) {
    GameObject* parent = h.world().CreateGameObject("parent");
    parent->transform().SetRotation(Yaw(90));
    T().SetParent(&parent->transform(), false);
    Tweens::LocalRotate(T(), Vector3{0, 45, 0}, 1);
    Tweens::Rotate(parent->transform(), Vector3{0, 0, 0}, 1);
    Run(1, 0.25);
    EXPECT_LT(AngleBetween(T().localRotation(), Yaw(45)), 0.05f);
    // The parent has turned from 90 back to 0, so world and local yaw agree at the end.
    EXPECT_LT(AngleBetween(T().rotation(), Yaw(45)), 0.05f);
}

TEST_F(TweenTest, LookAtTurnsTowardThePointTheShortWay) {
    Tweens::LookAt(T(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    Run(0.5, 0.25);
    // Half way through the quarter turn from +z to +x the yaw is 45 degrees, which gives equal x
    // and z parts.
    EXPECT_NEAR(T().forward().x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(T().forward().z, std::sqrt(0.5f), 1e-3f);
    Run(0.5, 0.25);
    EXPECT_NEAR(T().forward().x, 1, 1e-4f);
    EXPECT_NEAR(T().up().y, 1, 1e-4f);
}

TEST_F(TweenTest, LookAtWithAnAxisConstraintOrAnotherUp) {
    struct Case {
        const char* name;
        AxisConstraint constraint;
        Vector3 point, up, forward, expectedUp;
    } cases[] = {
        {"free",
         AxisConstraint::None,
         {10, 10, 0},
         Vector3::up(),
         Vector3{1, 1, 0}.Normalized(),
         {}},
        {"about y only", AxisConstraint::Y, {10, 10, 0}, Vector3::up(), {1, 0, 0}, {0, 1, 0}},
        {"up along x", AxisConstraint::None, {0, 0, 10}, Vector3::right(), {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T().SetRotation(Quaternion::identity());
        Tweens::LookAt(T(), c.point, 1, c.constraint, c.up);
        Run(1, 0.25);
        // The point at (10, 10, 0) shows the constraint: the free turn tilts up toward it, the one
        // about y ignores its height and faces +x.
        EXPECT_LT(Vector3::Distance(T().forward(), c.forward), 1e-3f);
        // A zero vector cannot be an up direction, so it marks a case whose up is not checked.
        if (c.expectedUp != Vector3{}) {
            EXPECT_LT(Vector3::Distance(T().up(), c.expectedUp), 1e-3f);
        }
    }
}

TEST_F(TweenTest, LookAtPointIsTakenWhenTheTurnStarts) {
    T().SetPosition({0, 0, 0});
    Tweens::LookAt(T(), {10, 0, 0}, 1).SetDelay(0.5f);
    Run(0.25, 0.25);
    T().SetPosition({20, 0, 0});  // now the point lies behind, to -x
    // Ends at 1.5 s, the 0.5 s delay plus the 1 s turn. From x = 20 the point at 10 lies toward
    // -x; a direction fixed at the call would have given +x.
    Run(1.25, 0.25);
    EXPECT_NEAR(T().forward().x, -1, 1e-3f);
}
