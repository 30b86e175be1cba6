// Sampling keyframed curves: at the keys, between them and outside their range.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"

using namespace engine;

namespace {
// Builds small curves from literal keys and compares sampled values with ones worked out by hand.
// Evaluate follows the tangent mode of the keys, while EvaluateStep holds the last key reached
// whatever its mode. The last test goes from single curves to a clip's length.
AnimationCurve Curve(std::vector<Keyframe> keys) {
    return AnimationCurve{std::move(keys)};
}
}  // namespace

TEST(AnimationCurve, LinearKeysAtKeysBetweenAndOutside) {
    AnimationCurve c = Curve({{0, 0}, {1, 10}, {3, 0}});
    // Before the first key and after the last the end values hold; t=2 is half way from 10 down to
    // 0.
    struct Case {
        float time, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {2, 5}, {3, 0}, {7, 0}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << "t=" << k.time;
}

TEST(AnimationCurve, SmoothKeysEaseAndPassThroughKeys) {
    AnimationCurve ends = Curve({{0, 0, KeyTangent::Smooth}, {1, 1, KeyTangent::Smooth}});
    EXPECT_FLOAT_EQ(ends.Evaluate(0.5f), 0.5f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(ends.Evaluate(0.25f), 0.15625f) << "flat at the ends: 3t^2 - 2t^3";
    // Through a middle key on a straight line the Catmull-Rom slope keeps the line.
    AnimationCurve line =
        Curve({{0, 0, KeyTangent::Smooth}, {1, 1, KeyTangent::Smooth}, {2, 2, KeyTangent::Smooth}});
    EXPECT_FLOAT_EQ(line.Evaluate(1), 1);
    // The slope is 1 at the middle key and 0 at the last, which gives 1.5 + 1/8 = 1.625.
    EXPECT_GT(line.Evaluate(1.5f), 1.5f) << "eases into the flat last key";
    EXPECT_NEAR(line.Evaluate(0.999f), 0.999f, 0.01f);
}

TEST(AnimationCurve, ConstantKeysAndStepSamplingHoldTheValue) {
    AnimationCurve c = Curve({{0, 0, KeyTangent::Constant}, {1, 1}, {2, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 0.5f) << "the second key is linear";
    EXPECT_FLOAT_EQ(c.EvaluateStep(1.5f), 1);
    EXPECT_FLOAT_EQ(c.EvaluateStep(2), 0);
}

TEST(AnimationCurve, EmptyUnorderedAndCoincidentKeys) {
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(1), 0);
    EXPECT_FALSE(Curve({{1, 0}, {0, 1}}).IsOrdered());
    // Two keys at time 1 make a jump, and equal times still count as ordered.
    AnimationCurve jump = Curve({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    EXPECT_TRUE(jump.IsOrdered());
    EXPECT_FLOAT_EQ(jump.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(jump.Evaluate(0.5f), 0);
}

TEST(AnimationClip, LengthIsTheLastKeyOverAllCurves) {
    AnimationClip clip;
    clip.curves.push_back({"", "localPosition.x", Curve({{0, 0}, {0.5f, 1}})});
    // The length is the last key's time, 1.5, not the 1.3 between this curve's keys.
    clip.curves.push_back({"Arm", "localScale.y", Curve({{0.2f, 0}, {1.5f, 1}})});
    EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
}
