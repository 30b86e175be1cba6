#pragma once
// Easing curves: linear and the Penner set, each In, Out and InOut.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease of a tween that sets none.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// How far Back curves swing past their ends.
inline constexpr float BACK_OVERSHOOT = 1.70158f;

// Progress along the curve for time t in [0, 1]; t outside is clamped, so every curve gives exactly
// 0 at 0 and 1 at 1. Elastic and Back leave [0, 1] in between.
float Evaluate(Ease ease, float t);

inline constexpr const char* EASE_NAMES[] = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

template <>
struct EnumNames<Ease> {
    static constexpr std::span<const char* const> names{EASE_NAMES};
};

}  // namespace engine
