#pragma once
// The HUD as it falls on phone and tablet screens, and what a player would see wrong there: an
// element over the edge, under a notch or a rounded corner, over another element, a button too
// small for a finger or a label too small to read. The play check and the HUD fit test share
// these screens and these rules.
#include <string>
#include <vector>

#include "app/playcheck/PlayFinding.h"
#include "engine/core/World.h"
#include "engine/ui/HudLayout.h"

namespace engine {
class FontAtlas;
}

namespace app {

// A screen in CSS pixels with the insets its browser reports through env(safe-area-inset-*).
struct ScreenShape {
    const char* name;
    float width, height;
    engine::ScreenInsets insets;  // left, right, top, bottom
};

// The shapes the HUD must fit: phones of 9:16, 9:19.5 and 9:21, a 3:4 tablet, a phone and a
// tablet held sideways.
constexpr ScreenShape SCREEN_SHAPES[] = {
    {"9:16 phone 360x640", 360, 640, {}},
    {"9:19.5 notched phone 390x844", 390, 844, {0, 0, 47, 34}},
    {"9:19.5 phone 412x915", 412, 915, {0, 0, 26, 16}},
    {"9:21 phone 360x840", 360, 840, {0, 0, 32, 24}},
    {"3:4 tablet 768x1024", 768, 1024, {0, 0, 24, 20}},
    {"turned notched phone 844x390", 844, 390, {47, 47, 0, 21}},
    {"turned tablet 1024x768", 1024, 768, {0, 0, 24, 20}},
};
constexpr float PIXEL_RATIOS[] = {1, 2, 3};

// A finger's least target and the least readable text, in CSS pixels.
constexpr float MIN_TARGET_CSS = 48;
constexpr float MIN_TEXT_CSS = 12;

// One shape at one device pixel ratio: the canvas the game draws on, in pixels.
struct Screen {
    ScreenShape shape;
    float pixelRatio = 1;

    int pixelWidth() const;
    int pixelHeight() const;
    engine::ScreenInsets pixelInsets() const;
    // "9:19.5 notched phone 390x844 at 3x".
    std::string name() const;
};

// Every shape of SCREEN_SHAPES at every ratio of PIXEL_RATIOS.
std::vector<Screen> HudScreens();

// The live HUD elements on `screen`, text measured with `font` as drawn (its layout box without).
std::vector<engine::HudElement> HudElementsOn(engine::World& world, const Screen& screen,
                                              const engine::FontAtlas* font);

// Finds what a player would see wrong in `elements` laid out on `screen`. Images are backdrops and
// icons, and an element wholly off the screen is hidden: neither is judged. A label inside its own
// button or text block is part of it. World-space elements (the signs over the bays) are judged for
// size only, and only on portrait screens: the camera frames the lot for portrait, and turned the
// lot shrinks with the screen's height, which the HUD does not.
void CheckHudLayout(const Screen& screen, const std::vector<engine::HudElement>& elements,
                    double time, PlayFindings& findings);

}  // namespace app
