#pragma once
// Scales a screen-space canvas so that a layout made for the reference resolution fits other
// screens.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

// Fit: the largest scale at which the reference width and `fitHeight` units of height both fit,
// so a layout anchored to the edges never leaves the screen: a tall phone gets a taller canvas,
// a tablet or a turned phone a wider one.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Fit };
inline constexpr const char* SCALE_MODE_NAMES[] = {"ConstantPixelSize", "ScaleWithScreenSize",
                                                   "Fit"};
template <>
struct EnumNames<ScaleMode> {
    static constexpr std::span<const char* const> names{SCALE_MODE_NAMES};
};

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // for ConstantPixelSize
    Vector2 referenceResolution{1080, 1920};
    // 0 fits the reference width, 1 the reference height; between, a blend in log space so that
    // halving one side and doubling the other cancel out.
    float matchWidthOrHeight = 0;
    // Fit: the least height in canvas units the layout needs; 0 means the reference height.
    float fitHeight = 0;

    // Screen pixels per canvas unit on a screen (for an overlay: its safe area) of this size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    template <class V>
    void Fields(V& v) {
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("fitHeight", fitHeight);
    }
};

}  // namespace engine
