/*
 * Turns a screen size into canvas scale according to the scaler's mode, with 1 for unusable sizes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
        screenHeight <= 0)
        return 1;
    if (uiScaleMode == ScaleMode::Fit) {
        const float height = fitHeight > 0 ? fitHeight : referenceResolution.y;
        return std::min(screenWidth / referenceResolution.x, screenHeight / height);
    }
    // With reference 1080 x 1920, a 2160 x 960 screen gives logs 1 and -1; a match of 0.5 blends
    // them to 0, a scale of 1.
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace engine
