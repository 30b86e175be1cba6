#pragma once
// Where every live interface element lands on a screen of a given shape: the rectangles a finger
// and an eye meet, for checks that the interface fits phones, tablets and turned screens.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class FontAtlas;

enum class HudElementKind {
    Target,  // a button or a switch: its whole rectangle takes the press
    Text,    // a label: the box its lines fill (its rectangle without a font)
    Image,   // any other graphic: backdrops, icons, knobs
};

struct HudElement {
    std::string path;  // the object's path in its scene
    Ref<GameObject> object;
    HudElementKind kind = HudElementKind::Image;
    bool worldSpace = false;  // on a canvas in the scene, seen through its camera
    // Screen pixels, origin bottom left: the bounds of the element's drawn corners.
    Rect screen;
    // Text: the font's ascent-to-descent height on screen, in pixels.
    float textHeight = 0;
};

// Lays the enabled canvases out for a screen of `width` x `height` pixels whose safe area leaves
// `insets`, and gives every live element (on an active object, enabled, on an enabled canvas),
// in drawing order. World-space elements are projected through their canvas's camera at that
// screen's aspect; ones behind it are left out. With `font`, text is measured as drawn. The world's
// screen, insets and layout are as they were afterwards.
std::vector<HudElement> HudElementRects(World& world, int width, int height, ScreenInsets insets,
                                        const FontAtlas* font = nullptr);

}  // namespace engine
