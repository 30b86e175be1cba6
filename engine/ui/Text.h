/*
 * Holds what a label shows: its string, size and alignment, on top of the fields every Graphic
 * has. Nothing is drawn or measured here.
 */
#pragma once
// A text label over its rectangle.
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Must stay in the enum's order, since names are matched by position: MiddleCenter has value 4 and
// is the fifth name here.
inline constexpr const char* TEXT_ANCHOR_NAMES[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::span<const char* const> names{TEXT_ANCHOR_NAMES};
};

class Text : public Graphic {
public:
    // The colour is inherited, so its dark grey default has to be set in the constructor.
    Text() { color = Color{0.2f, 0.2f, 0.2f, 1}; }

    std::string text;
    int fontSize = 36;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
    }
};

}  // namespace engine
