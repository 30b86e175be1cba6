#pragma once
// A flat picture over its rectangle: a built-in shape or a named sprite, whole or partly filled.
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
inline constexpr const char* IMAGE_TYPE_NAMES[] = {"Simple", "Filled"};
template <>
struct EnumNames<ImageType> {
    static constexpr std::span<const char* const> names{IMAGE_TYPE_NAMES};
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
inline constexpr const char* FILL_METHOD_NAMES[] = {"Horizontal", "Vertical", "Radial360"};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::span<const char* const> names{FILL_METHOD_NAMES};
};

class Image : public Graphic {
public:
    // A built-in shape ("Rect", "RoundedRect", "Circle", ...) or a sprite's name; the renderer
    // resolves it.
    std::string sprite = "Rect";
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0
    // bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    // Rounds the corners, in canvas units (at most half the shorter side). "RoundedRect" with 0
    // rounds by a quarter of the shorter side; "Circle" is fully round.
    float cornerRadius = 0;

    // Always in [0, 1], however it was set or loaded; not a number reads 0.
    float fillAmount() const { return Clamp(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Clamp(amount); }

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("sprite", sprite);
        v("type", type);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("fillAmount", fillAmount_);
        v("cornerRadius", cornerRadius);
    }

private:
    static float Clamp(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

    float fillAmount_ = 1;
};

}  // namespace engine
