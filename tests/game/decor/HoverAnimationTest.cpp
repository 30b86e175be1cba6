// Hover: one local coordinate between the placed value and twice HoverDistance beyond, yo-yo,
// endlessly, after the delay.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/data/SceneFile.h"
#include "game/GameTypes.h"
#include "game/decor/HoverAnimation.h"
#include "tests/support/Support.h"

using engine::Vector3;
using game::HoverAnimation;
using game::HoverDirection;

namespace {

constexpr double STEP = 0.125;  // exact in binary, so loop ends land on frames

// Each test places its hovers, edits their fields and only then steps once. That frame runs Start
// and makes the tween, so the time given to Run counts from its end.
class HoverAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before any AddComponent, which would name the types after their C++ names.
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        // The scene builds nothing itself, so the hovers under test are the ones a test places.
        h.SetScenes({[](engine::Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
    }
    // A hover on an object placed at `at`; the first frame starts its tween.
    HoverAnimation& Place(Vector3 at, HoverDirection direction = HoverDirection::Vertical) {
        // The position is set before the first frame, because the tween takes the placed value as
        // its near end.
        engine::GameObject* o = h.world().CreateGameObject("Prop");
        o->transform().SetLocalPosition(at);
        auto* hover = o->AddComponent<HoverAnimation>();
        hover->HoverDirection = direction;
        return *hover;
    }
    Vector3 At(const HoverAnimation& hover) { return hover.transform().localPosition(); }
    // Seconds since the tween was made (the frame that ran Start).
    void Run(double seconds) { h.StepFrames(int(seconds / STEP + 0.5), STEP); }

    testing_support::WorldHarness h;
};

}  // namespace

TEST_F(HoverAnimationTest, GoesOutTwiceTheDistanceAndBackEndlessly) {
    HoverAnimation& hover = Place({3, 20, -1});
    h.Step(STEP);                                                     // Start
    // From y = 20 the far end is 20 + 2 * 100 = 220 and a leg lasts one second. Half-second
    // samples therefore give the middle, the far end, the middle and the placed value, twice over.
    const float expected[] = {120, 220, 120, 20, 120, 220, 120, 20};  // every half second
    for (float y : expected) {
        Run(0.5);
        EXPECT_FLOAT_EQ(At(hover).y, y) << "at " << h.world().clock().timeAsDouble();
        EXPECT_EQ(At(hover).x, 3);
        EXPECT_EQ(At(hover).z, -1);
    }
}

TEST_F(HoverAnimationTest, EachDirectionMovesItsOwnAxisAndOtherValuesNothing) {
    struct Case {
        HoverDirection direction;
        Vector3 atOneSecond;
    };
    // After one second the outward leg has just ended, so 200 is added on the chosen axis alone,
    // as in 2 + 200 = 202 for y. The value 7 matches none of the three directions, and that object
    // must stay where it was placed.
    const Case cases[] = {{HoverDirection::Vertical, {1, 202, 3}},
                          {HoverDirection::Horizontal, {201, 2, 3}},
                          {HoverDirection::Forward, {1, 2, 203}},
                          {HoverDirection(7), {1, 2, 3}}};
    std::vector<HoverAnimation*> hovers;
    for (const Case& c : cases)
        hovers.push_back(&Place({1, 2, 3}, c.direction));
    h.Step(STEP);
    Run(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(At(*hovers[i]), cases[i].atOneSecond) << "direction " << int(cases[i].direction);
}

TEST_F(HoverAnimationTest, TheEaseShapesBothLegsAndTheDelayHoldsTheStart) {
    HoverAnimation& eased = Place({0, 0, 0});
    // Start has not run yet, so these fields still count when the Step below makes the tweens.
    eased.Ease = engine::Ease::InQuad;
    HoverAnimation& late = Place({0, 10, 0});
    late.Delay = 2;
    late.HoverDistance = 5;
    h.Step(STEP);

    // InQuad squares the time: 0.5 * 0.5 = 0.25, and a quarter of the 200 units is 50.
    Run(0.5);
    EXPECT_FLOAT_EQ(At(eased).y, 50) << "a quarter of the way at half time";
    // At 1.5 s the way back is half done. The curve runs in reverse, so y is 50 again; easing the
    // return afresh would give 200 - 50 = 150.
    Run(1);
    EXPECT_FLOAT_EQ(At(eased).y, 50) << "the way back mirrors it";
    EXPECT_EQ(At(late).y, 10) << "still held at 1.5 s";
    Run(0.5);
    EXPECT_EQ(At(late).y, 10) << "the first leg begins at 2 s";
    // From 2 s on, the late hover goes from 10 to 10 + 2 * 5 = 20 within a second: 15 at 2.5 s, 20
    // at 3 s.
    Run(0.5);
    EXPECT_FLOAT_EQ(At(late).y, 15);
    Run(0.5);
    EXPECT_FLOAT_EQ(At(late).y, 20);
}

TEST_F(HoverAnimationTest, ScenesNameTheDirectionAndTheEase) {
    h.SetScenes({[](engine::Scene& s) {
        std::string error;
        EXPECT_TRUE(engine::LoadSceneText(
            R"({"objects": [{"name": "Coin", "components": [{"type": "HoverAnimation", "fields":
                {"HoverDirection": "Forward", "Ease": "InOutSine", "Duration": 0.5,
                 "HoverDistance": 0.25, "Delay": 1}}]}]})",
            "coin.json", s, error))
            << error;
    }});
    ASSERT_TRUE(h.world().scenes().LoadSceneNow(0));
    // No frame has been stepped since the load, so the checks see the values read from the text,
    // before any tween uses them.
    const HoverAnimation* hover = h.world().FindObjectOfType<HoverAnimation>();
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->HoverDirection, HoverDirection::Forward);
    EXPECT_EQ(hover->Ease, engine::Ease::InOutSine);
    EXPECT_FLOAT_EQ(hover->Duration, 0.5f);
    EXPECT_FLOAT_EQ(hover->HoverDistance, 0.25f);
    EXPECT_FLOAT_EQ(hover->Delay, 1);
}
