/*
 * Judges a laid-out HUD against the size and place rules. HudScreens lists the screens,
 * HudElementsOn asks the engine for the rectangles on one of them, and CheckHudLayout turns those
 * into findings. Rectangles are in device pixels while limits are in CSS pixels, so the pixel
 * ratio is applied before each comparison and divided out again for sizes in messages. Elements
 * are first judged one by one, and those that lie over the scene are then compared in pairs.
 */
#include "app/playcheck/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

// Edges may miss by this much (pixels): the layout's rounding.
constexpr float EDGE_SLACK = 0.5f;

// Each edge has its own slack: a left edge at -0.4 still passes against 0, one at -0.6 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - EDGE_SLACK && inner.y >= outer.y - EDGE_SLACK &&
           inner.x + inner.width <= outer.x + outer.width + EDGE_SLACK &&
           inner.y + inner.height <= outer.y + outer.height + EDGE_SLACK;
}

// The area two rectangles share, in square pixels; none when they only touch.
float Shared(const engine::Rect& a, const engine::Rect& b) {
    // For rectangles that lie apart the width or height is negative. Both are tested before
    // multiplying, because two negatives would give a positive area.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > EDGE_SLACK && h > EDGE_SLACK ? w * h : 0;
}

// The walk up the parents starts at the inner object itself, so an object counts as within itself.
// A null on either side gives false.
bool IsWithin(const engine::GameObject* inner, const engine::GameObject* outer) {
    if (!inner || !outer)
        return false;
    for (const engine::Transform* t = &inner->transform(); t; t = t->parent())
        if (&t->gameObject() == outer)
            return true;
    return false;
}

// An empty label draws nothing, yet its layout box may still have a size that would be judged.
bool IsEmptyText(const engine::HudElement& e) {
    if (e.kind != engine::HudElementKind::Text || !e.object)
        return false;
    const auto* label = e.object->GetComponent<engine::Text>();
    return label && label->text.empty();
}

std::string Describe(const engine::Rect& r) {
    return "x " + Figure(r.x, 0) + ".." + Figure(r.x + r.width, 0) + ", y " + Figure(r.y, 0) +
           ".." + Figure(r.y + r.height, 0);
}

}  // namespace

int Screen::pixelWidth() const {
    // Rounded to whole pixels: 390 at 3x gives 1170.
    return int(std::lround(shape.width * pixelRatio));
}

int Screen::pixelHeight() const {
    return int(std::lround(shape.height * pixelRatio));
}

engine::ScreenInsets Screen::pixelInsets() const {
    const engine::ScreenInsets& in = shape.insets;
    return {in.left * pixelRatio, in.right * pixelRatio, in.top * pixelRatio,
            in.bottom * pixelRatio};
}

std::string Screen::name() const {
    return std::string(shape.name) + " at " + Figure(pixelRatio, 0) + "x";
}

// Seven shapes at three ratios give 21 screens, grouped by shape.
std::vector<Screen> HudScreens() {
    std::vector<Screen> screens;
    for (const ScreenShape& shape : SCREEN_SHAPES)
        for (float ratio : PIXEL_RATIOS)
            screens.push_back({shape, ratio});
    return screens;
}

std::vector<engine::HudElement> HudElementsOn(engine::World& world, const Screen& screen,
                                              const engine::FontAtlas* font) {
    return engine::HudElementRects(world, screen.pixelWidth(), screen.pixelHeight(),
                                   screen.pixelInsets(), font);
}

void CheckHudLayout(const Screen& screen, const std::vector<engine::HudElement>& elements,
                    double time, PlayFindings& findings) {
    const float ratio = screen.pixelRatio;
    const engine::ScreenInsets in = screen.pixelInsets();
    const engine::Rect whole{0, 0, float(screen.pixelWidth()), float(screen.pixelHeight())};
    // The rectangle starts at the bottom inset because y grows upward here. The 390x844 phone at
    // 1x gives y 34 and height 844 - 34 - 47 = 763.
    const engine::Rect safe{in.left, in.bottom, whole.width - in.left - in.right,
                            whole.height - in.bottom - in.top};
    const bool portrait = whole.height > whole.width;
    // Being part of every subject, the screen's name tells apart findings about one element on
    // several screens.
    const std::string where = " on " + screen.name();
    // The pointers lead into the caller's vector, which stays unchanged during this call.
    std::vector<const engine::HudElement*> shown;  // laid over the scene: judged for place too
    for (const engine::HudElement& e : elements) {
        if (e.kind == engine::HudElementKind::Image || Shared(e.screen, whole) <= 0 ||
            (e.worldSpace && !portrait) || IsEmptyText(e))
            continue;
        // The shorter side decides: at 2x the limit is 96 pixels, and a target fails below 95.5.
        if (e.kind == engine::HudElementKind::Target &&
            std::min(e.screen.width, e.screen.height) < MIN_TARGET_CSS * ratio - EDGE_SLACK)
            findings.AddOnce(PlayRule::HudSmallTarget, time, e.path + where,
                             Figure(e.screen.width / ratio, 0) + " x " +
                                 Figure(e.screen.height / ratio, 0) + " CSS px, at least " +
                                 Figure(MIN_TARGET_CSS, 0));
        // Text is measured by its height and gets no slack: at 3x anything under 36 pixels fails.
        if (e.kind == engine::HudElementKind::Text && e.textHeight < MIN_TEXT_CSS * ratio)
            findings.AddOnce(PlayRule::HudSmallText, time, e.path + where,
                             Figure(e.textHeight / ratio, 1) + " CSS px high, at least " +
                                 Figure(MIN_TEXT_CSS, 0));
        if (e.worldSpace)
            continue;  // in the scene: the camera frames it, the HUD lies over it
        shown.push_back(&e);
        // An element past the screen's edge also leaves the safe area, so the else keeps it to one
        // finding.
        if (!Inside(e.screen, whole))
            findings.AddOnce(PlayRule::HudOffScreen, time, e.path + where,
                             Describe(e.screen) + ", the screen " + Describe(whole));
        else if (!Inside(e.screen, safe))
            findings.AddOnce(PlayRule::HudOffSafeArea, time, e.path + where,
                             Describe(e.screen) + ", the safe area " + Describe(safe));
    }
    // Starting j after i visits each pair once and never compares an element with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const engine::HudElement& a = *shown[i];
            const engine::HudElement& b = *shown[j];
            // Nesting is tested both ways, since either element of the pair may be the parent.
            if (IsWithin(a.object.get(), b.object.get()) ||
                IsWithin(b.object.get(), a.object.get()))
                continue;
            if (const float area = Shared(a.screen, b.screen); area > 0)
                findings.AddOnce(PlayRule::HudOverlap, time, a.path + " and " + b.path + where,
                                 Figure(area, 0) + " square pixels shared");
        }
}

}  // namespace app
