/*
 * Turns a tween's time into progress along a chosen curve. Evaluate settles both ends and NaN
 * first and then picks one formula by the enum, so the formulas see only times strictly between 0
 * and 1. The powers and the bounce, which several cases share, sit in helpers above it. Nothing is
 * kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float HALF_PI = Mathf::PI * 0.5f;

// n must be at least 1, as 0 would return t. Odd powers keep the sign of t, which OutBack needs
// for t - 1.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

// The power curves (Quad to Quint) share one shape each way.
float PowerIn(float t, int n) {
    return Power(t, n);
}
float PowerOut(float t, int n) {
    return 1 - Power(1 - t, n);
}
float PowerInOut(float t, int n) {
    // The factor brings the first half to 0.5 in the middle: for n = 3, 4 * 0.125 = 0.5. The
    // second half starts there too, at 1 - 1 * 0.5.
    return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(2 - 2 * t, n) * 0.5f;
}

// Four parabolas that meet at 1. N is D squared, so the first reaches 1 at t = 1 / D. The second
// dips to 0.75 at 1.5 / D and is back at 0.75 + 0.5 * 0.5 = 1 at 2 / D.
float BounceOut(float t) {
    constexpr float N = 7.5625f, D = 2.75f;
    if (t < 1 / D)
        return N * t * t;
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// Elastic with amplitude 1 and a period of 0.3 (0.45 for InOut) of the whole time.
constexpr float ELASTIC_W = 2 * Mathf::PI / 0.3f;
constexpr float ELASTIC_INOUT_W = 2 * Mathf::PI / 0.45f;

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are returned outright because some formulas miss them: InExpo at 0 would give
    // 2^-10, about 0.001.
    if (!(t > 0))
        return 0;  // also NaN
    if (t >= 1)
        return 1;
    // C3 - C1 = 1 makes InBack end at 1.
    constexpr float C1 = BACK_OVERSHOOT, C3 = C1 + 1, C2 = C1 * 1.525f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return (1 - std::cos(Mathf::PI * t)) * 0.5f;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            return PowerOut(t, 2);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuart:
            return PowerIn(t, 4);
        case Ease::OutQuart:
            return PowerOut(t, 4);
        case Ease::InOutQuart:
            return PowerInOut(t, 4);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) * 0.5f : (2 - std::exp2(10 - 20 * t)) * 0.5f;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) * 0.5f
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) * 0.5f;
        case Ease::InElastic:
            // The shift of 0.075 past 1 is a quarter period, so at t = 1 the sine is -1 and the
            // curve arrives at 1.
            return -std::exp2(10 * t - 10) * std::sin((t - 1.075f) * ELASTIC_W);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t - 0.075f) * ELASTIC_W) + 1;
        case Ease::InOutElastic: {
            // At t = 0.5 this is -1, and both halves give 0.5.
            float s = std::sin((2 * t - 1.1125f) * ELASTIC_INOUT_W);
            return t < 0.5f ? -std::exp2(20 * t - 10) * s * 0.5f
                            : std::exp2(10 - 20 * t) * s * 0.5f + 1;
        }
        case Ease::InBack:
            return C3 * t * t * t - C1 * t * t;
        case Ease::OutBack:
            return 1 + C3 * Power(t - 1, 3) + C1 * Power(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((C2 + 1) * 2 * t - C2)) * 0.5f
                            : (Power(2 * t - 2, 2) * ((C2 + 1) * (2 * t - 2) + C2) + 2) * 0.5f;
        case Ease::InBounce:
            return 1 - BounceOut(1 - t);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) * 0.5f : (1 + BounceOut(2 * t - 1)) * 0.5f;
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

}  // namespace engine
