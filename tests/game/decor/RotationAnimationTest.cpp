// Spin: Distance degrees added to one local Euler angle per loop, endlessly, in the chosen loop
// kind and rotation mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/data/SceneFile.h"
#include "game/GameTypes.h"
#include "game/decor/RotationAnimation.h"
#include "tests/support/Support.h"

using engine::LoopType;
using engine::Quaternion;
using engine::Vector3;
using game::RotationAnimation;
using game::RotationDirection;

namespace {

// An eighth of a second is exact in binary, so eight frames add up to exactly one second and
// samples fall on the loop ends.
constexpr double STEP = 0.125;

class RotationAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before any AddComponent, which would name the types after their C++ names.
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        h.SetScenes({[](engine::Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
    }
    // The arguments overwrite the component's own Distance, LoopType and RotationDirection, even
    // when a test leaves them out. Duration, Ease, RotateMode and Delay keep the component's
    // defaults unless the test sets them before its first Step.
    RotationAnimation& Place(Vector3 euler, float distance = 360, LoopType loop = LoopType::Restart,
                             RotationDirection direction = RotationDirection::Y) {
        engine::GameObject* o = h.world().CreateGameObject("Prop");
        o->transform().SetLocalEulerAngles(euler);
        auto* spin = o->AddComponent<RotationAnimation>();
        spin->Distance = distance;
        spin->LoopType = loop;
        spin->RotationDirection = direction;
        return *spin;
    }
    // Adding 0.5 before the cast rounds to the nearest frame count: 0.625 s gives int(5.5) = 5
    // frames.
    void Run(double seconds) { h.StepFrames(int(seconds / STEP + 0.5), STEP); }
    // Same pose as the Euler angles `euler` (a quaternion and its negation are one pose).
    static void ExpectPose(const RotationAnimation& spin, Vector3 euler, const char* when) {
        // For unit quaternions the dot product is the cosine of half the angle between the poses,
        // so an absolute value of 1 means the same pose. The tolerance of 1e-5 lets through a
        // difference of about half a degree.
        const float dot =
            Quaternion::Dot(spin.transform().localRotation(), Quaternion::Euler(euler));
        EXPECT_NEAR(std::abs(dot), 1, 1e-5) << when;
    }

    testing_support::WorldHarness h;
};

}  // namespace

TEST_F(RotationAnimationTest, TheDefaultsTurnOnceASecondWithoutAJumpAtTheLoop) {
    RotationAnimation& spin = Place({0, 30, 0});
    h.Step(STEP);
    // The angle grows evenly from the placed 30 degrees: 30 + 0.25 * 360 = 120, and at 0.875 s 30
    // + 315 = 345.
    Run(0.25);
    ExpectPose(spin, {0, 120, 0}, "a quarter turn");
    Run(0.625);
    ExpectPose(spin, {0, 345, 0}, "just before the loop ends");
    Run(0.125);
    ExpectPose(spin, {0, 30, 0}, "the loop end is the placed pose");
    // At 1.125 s the second loop has turned 45 degrees, which gives 30 + 45 = 75. Whole loops add
    // full turns, so two more seconds leave the same pose.
    Run(0.125);
    ExpectPose(spin, {0, 75, 0}, "just after: no jump");
    Run(2);
    ExpectPose(spin, {0, 75, 0}, "two turns later");
}

TEST_F(RotationAnimationTest, LoopKindsAtTheirBoundaries) {
    // All three start at 0 and turn 90 degrees per one-second loop, so they differ only in what
    // happens at a loop's end.
    RotationAnimation& yoyo = Place({0, 0, 0}, 90, LoopType::Yoyo);
    RotationAnimation& incremental = Place({0, 0, 0}, 90, LoopType::Incremental);
    RotationAnimation& restart = Place({0, 0, 0}, 90, LoopType::Restart);
    h.Step(STEP);
    Run(1);
    ExpectPose(yoyo, {0, 90, 0}, "yoyo out");
    ExpectPose(incremental, {0, 90, 0}, "incremental first loop");
    // At 1.5 s yoyo is coming back from 90 while restart has begun again from 0, so both pass 45.
    Run(0.5);
    ExpectPose(yoyo, {0, 45, 0}, "yoyo halfway back");
    ExpectPose(restart, {0, 45, 0}, "restart halfway again");
    Run(0.5);
    ExpectPose(yoyo, {0, 0, 0}, "yoyo home");
    ExpectPose(incremental, {0, 180, 0}, "incremental second loop");
    // At 5 s the incremental spin has added 5 * 90 = 450 degrees, the same pose as 90.
    Run(3);
    ExpectPose(incremental, {0, 90, 0}, "five quarter turns");
}

TEST_F(RotationAnimationTest, EachAxisTurnsAloneAndOtherValuesStartNothing) {
    struct Case {
        RotationDirection direction;
        Vector3 atHalfSecond;
    };
    // Half of a 90 degree loop adds 45 to the chosen angle, as in 10 + 45 = 55 for X. The value 5
    // matches none of the three axes, so the placed angles must remain.
    const Case cases[] = {{RotationDirection::X, {55, 20, 30}},
                          {RotationDirection::Y, {10, 65, 30}},
                          {RotationDirection::Z, {10, 20, 75}},
                          {RotationDirection(5), {10, 20, 30}}};
    std::vector<RotationAnimation*> spins;
    for (const Case& c : cases)
        spins.push_back(&Place({10, 20, 30}, 90, LoopType::Restart, c.direction));
    h.Step(STEP);
    Run(0.5);
    for (size_t i = 0; i < std::size(cases); ++i)
        ExpectPose(*spins[i], cases[i].atHalfSecond,
                   ("axis " + std::to_string(int(cases[i].direction))).c_str());
}

TEST_F(RotationAnimationTest, TheDelayHoldsThePlacedRotation) {
    RotationAnimation& spin = Place({0, 0, 0});
    spin.Delay = 2;
    h.Step(STEP);
    // 1.875 s is the last frame before the 2 s delay ends. Three more frames reach 2.25 s, a
    // quarter of a loop, so 360 / 4 = 90 degrees.
    Run(1.875);
    ExpectPose(spin, {0, 0, 0}, "held");
    Run(0.375);
    ExpectPose(spin, {0, 90, 0}, "a quarter second into the first loop");
}

TEST_F(RotationAnimationTest, ScenesNameTheModeEaseAndLoopKind) {
    h.SetScenes({[](engine::Scene& s) {
        std::string error;
        EXPECT_TRUE(engine::LoadSceneText(
            R"({"objects": [{"name": "Fan", "components": [{"type": "RotationAnimation", "fields":
                {"RotationDirection": "Z", "RotateMode": "LocalAxisAdd", "Ease": "OutBack",
                 "LoopType": "Incremental", "Distance": -45, "Duration": 2, "Delay": 0.5}}]}]})",
            "fan.json", s, error))
            << error;
    }});
    // Loading runs the builder above, which parses the text. The fields are then read without
    // stepping a frame, so they are as the loader left them, the negative Distance included.
    ASSERT_TRUE(h.world().scenes().LoadSceneNow(0));
    const RotationAnimation* spin = h.world().FindObjectOfType<RotationAnimation>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->RotationDirection, RotationDirection::Z);
    EXPECT_EQ(spin->RotateMode, engine::RotateMode::LocalAxisAdd);
    EXPECT_EQ(spin->Ease, engine::Ease::OutBack);
    EXPECT_EQ(spin->LoopType, LoopType::Incremental);
    EXPECT_FLOAT_EQ(spin->Distance, -45);
    EXPECT_FLOAT_EQ(spin->Duration, 2);
    EXPECT_FLOAT_EQ(spin->Delay, 0.5f);
}
