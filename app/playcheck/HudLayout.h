#pragma once
// The HUD as it falls on phone and tablet screens: where each element's rectangle lies on a
// screen of a given shape, and what the player would see wrong there (an element over the edge,
// under a notch or a rounded corner, or over another element).
#include <string>
#include <vector>

#include "app/playcheck/PlayFinding.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class World;
}

namespace app {

// A screen in CSS pixels with its device pixel ratio and the insets of its safe area.
struct ScreenShape {
    const char* name;
    int width, height;  // CSS pixels
    float pixelRatio;
    float insetTop, insetBottom, insetLeft, insetRight;  // CSS pixels

    int pixelWidth() const { return int(float(width) * pixelRatio + 0.5f); }
    int pixelHeight() const { return int(float(height) * pixelRatio + 0.5f); }
};

// The shapes the HUD must fit: phones of 9:16, 9:19.5 and 9:21, a 3:4 tablet, and a phone held
// sideways.
constexpr ScreenShape SCREEN_SHAPES[] = {
    {"9:16 360x640", 360, 640, 3, 0, 0, 0, 0},
    {"9:19.5 390x844", 390, 844, 3, 47, 34, 0, 0},
    {"9:19.5 412x915", 412, 915, 2.625f, 24, 16, 0, 0},
    {"9:21 411x959", 411, 959, 3, 32, 24, 0, 0},
    {"3:4 tablet 768x1024", 768, 1024, 2, 24, 20, 0, 0},
    {"landscape 844x390", 844, 390, 3, 0, 21, 47, 47},
};

struct HudElement {
    std::string path;
    engine::Rect screen;  // pixels, origin bottom left
    // The object, to tell an element inside another from two side by side; may be none.
    const engine::GameObject* object = nullptr;
};

// Every HUD element's screen rectangle on a screen of `shape`: the controls (buttons and
// switches) and the top-level pieces of every overlay canvas that draw something. The world's
// screen is put back as it was.
std::vector<HudElement> HudElementRects(engine::World& world, const ScreenShape& shape);

// Finds the elements of `elements` that cross the screen's edge, reach out of its safe area or
// overlap another; an element wholly off the screen is hidden and fine.
void CheckHudLayout(const ScreenShape& shape, const std::vector<HudElement>& elements, double time,
                    PlayFindings& findings);

}  // namespace app
