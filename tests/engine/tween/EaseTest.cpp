// Easing curves: exact ends, known points, overshoot.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {
// Checks the easing curves by calling Evaluate with a curve and a time fraction and comparing the
// result with known numbers. The tests walk the enum by casting 0 up to EASE_COUNT - 1 to Ease,
// and the same number indexes EASE_NAMES for trace labels and for picking out the InOut curves.
// The count holds only while InOutBounce is the last enumerator and the values run from zero
// without gaps.
constexpr int EASE_COUNT = int(Ease::InOutBounce) + 1;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsOutside) {
    // An assert, not an expect: the loop below indexes the table by enum value and must not run
    // past a shorter one.
    ASSERT_EQ(std::size(engine::EASE_NAMES), size_t(EASE_COUNT));
    for (int i = 0; i < EASE_COUNT; ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(engine::EASE_NAMES[i]);
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // Continuous at the ends: no jump just inside them.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, KnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EASE_NAMES[int(c.ease)]);
        // OutQuad at 0.5, for instance, is 1 - 0.5 * 0.5 = 0.75.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, InOutCurvesPassTheMiddleAndMirrorTheirHalves) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        std::string_view name = engine::EASE_NAMES[i];
        if (!name.starts_with("InOut"))
            continue;
        SCOPED_TRACE(name);
        Ease e = Ease(i);
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
        // Mirrored points sum to one: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
        for (float t : {0.1f, 0.2f, 0.3f, 0.45f})
            EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0f, 1e-4f);
    }
}

TEST(Ease, BackOvershootsByTheStandardAmount) {
    float peak = 0, dip = 0;
    for (int i = 0; i <= 1000; ++i) {
        // Sampling finds the extreme without knowing its time, which for OutBack is near 0.58.
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
        dip = std::min(dip, Evaluate(Ease::InBack, i / 1000.0f));
    }
    // The overshoot 1.70158 swings about 10 % past the end.
    EXPECT_NEAR(peak, 1.0998f, 1e-3f);
    EXPECT_NEAR(dip, -0.0998f, 1e-3f);
}
